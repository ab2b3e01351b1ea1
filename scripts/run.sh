#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the calibration program.
# Without a board attached the program runs in review mode with the simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# What this command starts: the calibration program, the converter and the converter's window,
# which stay side by side in build/release/bin. The test programs are built by scripts/test.sh;
# the benchmarks as README.md says under "Benchmarks".
programs=(Skellmar Velkorn VelkornWindow)

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build/release --target "${programs[@]}"
if [ -x build/release/bin/Skellmar ]; then
  exec build/release/bin/Skellmar "$@"
else
  echo "The build did not produce build/release/bin/Skellmar." >&2
  exit 1
fi
