#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test: the test programs, the whole-calibration
# runs and the fuzz targets over their seed corpora. Tests that skip are listed at the end,
# each with its reason.
set -euo pipefail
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
# The library is preloaded only where it has just been seen to load quietly, and otherwise the
# build goes on without it and without a word:
# - It is made by the build's compiler, CXX split into its words as CMake splits it (a launcher
#   such as "ccache g++" included), in a folder of its own under the user's temporary folder
#   (TMPDIR, else /tmp). The loader parts its list of preloads at blanks and colons, with no
#   escape, so a temporary folder whose path holds one is not used (a checkout's path may hold
#   either: the library is never made there).
# - Every tool of the build loads it (sh, ninja, ar, the linker), so it must need nothing beyond
#   the C library: a library that names the C++ run-time or libgcc_s among its needs is not used.
# - A compile of a small unit with it preloaded, through the launcher and the compiler the build
#   runs, must end well and print nothing: on a folder mounted noexec the loader refuses it and
#   says so at every step of the build.
hugepages_preload() {
  local lib=$1 needs need messages
  local -a cxx
  case $lib in *[[:space:]:]*) return 1 ;; esac
  read -r -a cxx <<<"${CXX:-c++}"
  [ ${#cxx[@]} -gt 0 ] || return 1
  "${cxx[@]}" -std=c++20 -O2 -shared -fPIC -fno-exceptions -fno-rtti -Wl,--as-needed \
    -o "$lib" scripts/compiler_hugepages.cpp -ldl >/dev/null 2>&1 || return 1
  needs=$(LC_ALL=C readelf -d "$lib" 2>/dev/null | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p') || return 1
  [ -n "$needs" ] || return 1
  while read -r need; do
    case $need in libc.so.* | libdl.so.*) ;; *) return 1 ;; esac
  done <<<"$needs"
  messages=$(printf 'int main() { return 0; }\n' |
    env CCACHE_DISABLE=1 LD_PRELOAD="$lib${LD_PRELOAD:+:$LD_PRELOAD}" \
      "${compile_launcher[@]}" "${cxx[@]}" -x c++ -c -o /dev/null - 2>&1 >/dev/null) || return 1
  [ -z "$messages" ]
}
preload_dir=$(mktemp -d "${TMPDIR:-/tmp}/skellmar-build.XXXXXX" 2>/dev/null) || preload_dir=
trap '[ -z "$preload_dir" ] || rm -rf "$preload_dir"' EXIT
if [ -n "$preload_dir" ] && hugepages_preload "$preload_dir/compiler_hugepages.so"; then
  build_env+=(LD_PRELOAD="$preload_dir/compiler_hugepages.so${LD_PRELOAD:+:$LD_PRELOAD}")
fi
env "${build_env[@]}" cmake --build build/test -j "$jobs"

export QT_QPA_PLATFORM=offscreen
# Qt wants a private runtime folder; CI machines often have none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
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
