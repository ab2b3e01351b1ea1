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
# run-time), how many of them the program links, how many run there as a library object
# compiles them without a check (an -O1 library's copy), and how many run there without a call
# into the run-time though every library object's copy has one (uninstrumented: a test unit's
# copy; of them, the project's own functions, the rest being the standard library's templates
# as the libraries instantiate them), with up to ten of their names. Exits 1 when any program runs one uninstrumented. Needs binutils (nm,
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

# Every function of a disassembly: its address, its name, and 1 when it calls into (or reads
# the state of) a sanitizer run-time, else 0.
functions() {
  awk '/^[0-9a-f]+ <.*>:$/ { if (name != "") print addr, name, hit; addr = $1; name = substr($2, 2, length($2) - 3); hit = 0; next }
       /__asan_|__ubsan_/ { hit = 1 }
       END { if (name != "") print addr, name, hit }'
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
objdump -dr --no-show-raw-insn "${libs[@]}" 2>/dev/null | functions > "$work/libFunctions"
awk '$3 == 1 { print $2 }' "$work/libFunctions" | sort -u > "$work/instr"
comm -12 "$work/weak" "$work/instr" > "$work/lib"
# Those that some library object compiles without a check too: the libraries built with -O1
# (acquisition, drops, platform/Format.cpp) leave none in a function whose accesses the
# optimiser proved safe or removed. Such a copy kept in a program is the library's own.
awk '$3 == 0 { print $2 }' "$work/libFunctions" | sort -u | comm -12 "$work/lib" - > "$work/libBare"
echo "library functions (inline or template) instrumented in the libraries' objects: $(wc -l < "$work/lib")" \
  "($(wc -l < "$work/libBare") of them also compiled without a check in a library object)"

# A function of the project's own namespaces (a member, a free function, a template of its own).
project='^(virtual thunk to |non-virtual thunk to )?(plat|calibdata|acq|shell|setup|drops|velkorn|fwddata|relative|results|skellmar)::'
status=0
for prog in "${programs[@]}"; do
  # A function's names at one address (a constructor's or destructor's aliases) share the one
  # body the disassembly labels with one of them: a name is instrumented when its address is.
  objdump -d --no-show-raw-insn "$prog" | functions | awk '$3 == 1 { a = $1; sub(/^0*/, "", a); print a }' | sort -u > "$work/progInstr"
  nm --defined-only "$prog" | awk '{ a = $1; sub(/^0*/, "", a); print a, $3 }' | sort -k2,2 > "$work/defined"
  awk '{ print $2 }' "$work/defined" | sort -u | comm -12 "$work/lib" - > "$work/linked"
  awk 'NR == FNR { hit[$1] = 1; next } hit[$1] { print $2 }' "$work/progInstr" "$work/defined" | sort -u > "$work/progNames"
  comm -23 "$work/linked" "$work/progNames" > "$work/uninstrumented"
  # Uninstrumented where no library object compiles it so: the copy of a test unit.
  comm -23 "$work/uninstrumented" "$work/libBare" > "$work/bare"
  bare=$(wc -l < "$work/bare")
  own=$(c++filt < "$work/bare" | grep -cE "$project" || true)
  printf '%s: %d linked, %d instrumented there, %d as a library compiles it without a check, %d uninstrumented (%d of them the project'"'"'s own)\n' \
    "$(basename "$prog")" "$(wc -l < "$work/linked")" "$(( $(wc -l < "$work/linked") - $(wc -l < "$work/uninstrumented") ))" \
    "$(( $(wc -l < "$work/uninstrumented") - bare ))" "$bare" "$own"
  if [ "$bare" -gt 0 ]; then
    status=1
    { c++filt < "$work/bare" | grep -E "$project"; c++filt < "$work/bare" | grep -vE "$project"; } | sed -n '1,10s/^/    /p'  || true
  fi
done
exit "$status"
