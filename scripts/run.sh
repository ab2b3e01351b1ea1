#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the calibration program.
# Without a board attached the program runs in review mode with the simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release
if [ -x build/release/bin/Skellmar ]; then
  exec build/release/bin/Skellmar "$@"
else
  echo "The build did not produce build/release/bin/Skellmar." >&2
  exit 1
fi
