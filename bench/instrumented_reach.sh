#!/usr/bin/env bash
# Counts the libraries' inline and template functions that run uninstrumented in a test
# program of the sanitizer build (build/test). Such a function (weak: an inline member, a
# template's instance) is compiled by every unit that uses it, and the linker keeps one copy:
# where a test unit compiled without the sanitizers is that copy, the library's own code runs
# unchecked in the test program.
#
#   bash bench/instrumented_reach.sh build/test [program...]
#
# For each test program (all under build/test/tests by default): the library functions
# instrumented in the libraries' own objects (weak, and calling the AddressSanitizer or UBSan
# run-time), how many of them the program links, and how many of those run there without a
# call into the run-time (uninstrumented; of them, the project's own functions, the rest
# being the standard library's templates as the libraries instantiate them), with up to ten
# of their names. Exits 1 when any program runs one uninstrumented. Needs binutils (nm,
# objdump, c++filt).
set -euo pipefail
build=${1:?usage: instrumented_reach.sh <build folder> [program...]}
shift
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  for p in "$build"/tests/*_tests "$build"/tests/*_guitests; do [ -x "$p" ] && programs+=("$p"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The functions of a disassembly that call into (or read the state of) a sanitizer run-time.
instrumented() {
  awk '/^[0-9a-f]+ <.*>:$/ { if (name != "" && hit) print name; name = substr($2, 2, length($2) - 3); hit = 0; next }
       /__asan_|__ubsan_/ { hit = 1 }
       END { if (name != "" && hit) print name }'
}

# The libraries of the project: every static library of the build but the tests' own.
libs=()
while IFS= read -r a; do
  case "$a" in
    */tests/*|*/fuzz/*|*/_deps/*) ;;
    *) libs+=("$a") ;;
  esac
done < <(find "$build" -name 'lib*.a' -not -path '*/CMakeFiles/*' | sort)
[ ${#libs[@]} -gt 0 ] || { echo "no library archives under $build" >&2; exit 2; }

nm --defined-only "${libs[@]}" 2>/dev/null | awk '$2 == "W" { print $3 }' | sort -u > "$work/weak"
objdump -dr --no-show-raw-insn "${libs[@]}" 2>/dev/null | instrumented | sort -u > "$work/instr"
comm -12 "$work/weak" "$work/instr" > "$work/lib"
echo "library functions (inline or template) instrumented in the libraries' objects: $(wc -l < "$work/lib")"

# A function of the project's own namespaces (a member, a free function, a template of its own).
project='^(virtual thunk to |non-virtual thunk to )?(plat|calibdata|acq|shell|setup|drops|velkorn|fwddata|relative|results|skellmar)::'
status=0
for prog in "${programs[@]}"; do
  nm --defined-only "$prog" | awk '{ print $3 }' | sort -u > "$work/defined"
  comm -12 "$work/lib" "$work/defined" > "$work/linked"
  objdump -d --no-show-raw-insn "$prog" | instrumented | sort -u > "$work/progInstr"
  comm -23 "$work/linked" "$work/progInstr" > "$work/bare"
  bare=$(wc -l < "$work/bare")
  own=$(c++filt < "$work/bare" | grep -cE "$project" || true)
  printf '%s: %d linked, %d instrumented there, %d uninstrumented (%d of them the project'"'"'s own)\n' \
    "$(basename "$prog")" "$(wc -l < "$work/linked")" "$(( $(wc -l < "$work/linked") - bare ))" "$bare" "$own"
  if [ "$bare" -gt 0 ]; then
    status=1
    { c++filt < "$work/bare" | grep -E "$project"; c++filt < "$work/bare" | grep -vE "$project"; } | sed -n '1,10s/^/    /p'
  fi
done
exit "$status"
