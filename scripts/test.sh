#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test: the test programs, the whole-calibration
# runs and the fuzz targets over their seed corpora. Tests that skip are listed at the end,
# each with its reason.
set -euo pipefail
# The folder the command was started in: a relative TMPDIR names a folder under it. The build's
# steps and the test programs run in other folders, where a relative one would name nothing, so
# it is made absolute for the whole run.
started_in=$PWD
case ${TMPDIR:-/} in /*) ;; *) TMPDIR=$started_in/$TMPDIR && export TMPDIR ;; esac
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

# A compiler cache, where the machine has one, makes rebuilds of unchanged files free.
launcher=()
compile_launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  compile_launcher=(ccache)
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
fi

# Line tables are all the debug information the sanitizers' reports need (file, line and
# function of every frame); the full debug information took a fifth of the build's time.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DSKELLMAR_SANITIZE=ON \
  "${launcher[@]}" >/dev/null
# The compiler's own allocations on transparent huge pages where the system gives them on
# request: malloc's through glibc's tunable (an older glibc ignores it), the compiler's own
# mappings through a small library preloaded into the build's tools (scripts/
# compiler_hugepages.cpp). A third of the page faults, and whole builds run side by side, two
# cores each, then with the cores swapped, took 657 s and 375 s with it against 724 s and 420 s
# without (a tenth less) on a shared machine. Only the build takes it: the test programs, with
# AddressSanitizer, must load its run-time first.
build_env=(GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1")
# The checks before the library is preloaded: scripts/hugepages_preload.sh.
source scripts/hugepages_preload.sh
preload_dir=$(hugepages_preload_folder "$started_in") || preload_dir=
runtime_dir=
trap '[ -z "$preload_dir" ] || rm -rf "$preload_dir"; [ -z "$runtime_dir" ] || rm -rf "$runtime_dir"' EXIT
if [ -n "$preload_dir" ] && hugepages_preload "$preload_dir/compiler_hugepages.so" "${compile_launcher[@]}"; then
  build_env+=(LD_PRELOAD="$preload_dir/compiler_hugepages.so${LD_PRELOAD:+:$LD_PRELOAD}")
fi
env "${build_env[@]}" cmake --build build/test -j "$jobs"

export QT_QPA_PLATFORM=offscreen
# Qt wants a private runtime folder; CI machines often have none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime_dir=$(mktemp -d)
  XDG_RUNTIME_DIR=$runtime_dir
  export XDG_RUNTIME_DIR
fi
# The freed memory AddressSanitizer holds back to catch a use after free: 64 MB rather than its
# default 256. The whole calibrations free far more than either; with the larger hold a run of
# them spent more time recycling it and faulting in fresh pages than in the program's own code,
# and took about a tenth longer. A use of memory freed less than 64 MB of frees earlier is still
# caught.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0:quarantine_size_mb=64"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The path quoted: the sanitizers' options part at blanks and colons, which a checkout's path
# may hold.
export LSAN_OPTIONS="suppressions='$PWD/tests/lsan.supp':print_suppressions=0"
cd build/test
status=0
# A run that finds no tests at all (a build without its test programs) fails.
ctest --no-tests=error --output-on-failure -j "$jobs" --timeout 300 || status=$?

# A test program runs many tests as one ctest entry, so a skipped test does not show in the
# summary above: list each one with the reason it gave (see "Tests that skip" in README.md).
log=Testing/Temporary/LastTest.log
if [ -f "$log" ] && grep -q ': Skipped$' "$log"; then
  echo
  echo "Skipped tests (ctest entry, place, reason):"
  awk '/^[0-9]+\/[0-9]+ Test: / { entry = $3 }
       /: Skipped$/ { place = $0; sub(/: Skipped$/, "", place); sub(/^.*\/tests\//, "tests/", place);
                      getline reason; printf "  %s  %s  %s\n", entry, place, reason }' "$log"
fi
exit "$status"
