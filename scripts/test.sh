#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, builds the fuzz targets with clang, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

# A compiler cache, where the machine has one, makes rebuilds of unchanged files free.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
fi

# Fuzz targets (clang, libFuzzer); the test build runs them over their seed corpora.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSKELLMAR_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build build/fuzz -j "$jobs"

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKELLMAR_SANITIZE=ON \
  -DSKELLMAR_FUZZ_BUILD_DIR="$PWD/build/fuzz" "${launcher[@]}" >/dev/null
cmake --build build/test -j "$jobs"

export QT_QPA_PLATFORM=offscreen
# Qt wants a private runtime folder; CI machines often have none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
fi
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
cd build/test
ctest --output-on-failure -j "$jobs" --timeout 300
