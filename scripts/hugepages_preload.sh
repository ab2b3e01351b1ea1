# shellcheck shell=bash
# The checks before the test command's build preloads scripts/compiler_hugepages.cpp into its
# tools (scripts/test.sh sources this file; tests/scripts/hugepages_preload_test.sh runs them on
# each case they guard).
#
# The library is preloaded only where it has just been seen to load quietly, and otherwise the
# build goes on without it and without a word:
# - It is made in a folder of its own under the user's temporary folder (TMPDIR, else /tmp),
#   named by an absolute path: the build's steps run in other folders than the check, where a
#   relative one would name nothing (a relative TMPDIR is taken from the folder the command was
#   started in). The loader parts its list of preloads at blanks and colons, with no escape, so
#   a folder whose path holds one is not used, and nothing is run with it (the loader would take
#   each part for a library of its own). A checkout's path may hold either: the library is never
#   made there.
# - It is made by the build's compiler, CXX split into its words as CMake splits it (a launcher
#   such as "ccache g++" included).
# - Every tool of the build loads it (sh, ninja, ar, the linker), so it must need nothing beyond
#   the C library: a library that names the C++ run-time or libgcc_s among its needs is not used.
# - A compile of a small unit with it preloaded, through the launcher and the compiler the build
#   runs, must end well and print nothing: on a folder mounted noexec the loader refuses it and
#   says so at every step of the build.

# The library's source, beside this file.
hugepages_preload_source=$(CDPATH='' cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)/compiler_hugepages.cpp

# hugepages_preload_folder STARTED_IN: makes the library's folder under the temporary folder and
# prints its absolute path; fails, printing nothing, where it cannot be made. STARTED_IN is the
# folder the command was started in, which a relative TMPDIR is taken from.
hugepages_preload_folder() {
  local base=${TMPDIR:-/tmp}
  case $base in /*) ;; *) base=$1/$base ;; esac
  mktemp -d "$base/skellmar-build.XXXXXX" 2>/dev/null
}

# hugepages_preload LIBRARY [LAUNCHER...]: makes the library at LIBRARY (an absolute path, in a
# folder of hugepages_preload_folder) with the compiler CXX names, and succeeds where the build
# may preload it: where a compile through LAUNCHER (the build's compiler launcher, if any) and
# that compiler, with it preloaded, ends well and prints nothing.
hugepages_preload() {
  local lib=$1 needs need messages
  local -a cxx launcher=("${@:2}")
  case $lib in *[[:space:]:]*) return 1 ;; esac
  read -r -a cxx <<<"${CXX:-c++}"
  [ ${#cxx[@]} -gt 0 ] || return 1
  "${cxx[@]}" -std=c++20 -O2 -shared -fPIC -fno-exceptions -fno-rtti -Wl,--as-needed \
    -o "$lib" "$hugepages_preload_source" -ldl >/dev/null 2>&1 || return 1
  needs=$(LC_ALL=C readelf -d "$lib" 2>/dev/null | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p') || return 1
  # Where readelf shows no need, what the library needs is not known: the empty text reads as
  # one empty need, refused below.
  while read -r need; do
    case $need in libc.so.* | libdl.so.*) ;; *) return 1 ;; esac
  done <<<"$needs"
  messages=$(printf 'int main() { return 0; }\n' |
    env CCACHE_DISABLE=1 LD_PRELOAD="$lib${LD_PRELOAD:+:$LD_PRELOAD}" \
      "${launcher[@]}" "${cxx[@]}" -x c++ -c -o /dev/null - 2>&1 >/dev/null) || return 1
  [ -z "$messages" ]
}
