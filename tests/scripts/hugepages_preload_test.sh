#!/usr/bin/env bash
# The test command's checks before its build preloads the compiler's huge-page library
# (scripts/hugepages_preload.sh), each on the case it guards, with the build's compiler:
# a library the loader refuses (an OS ABI it does not know; a folder mounted noexec, where a
# mount namespace can be made), a library needing more than the C library, CXX with a launcher,
# a relative TMPDIR, a TMPDIR holding a blank or a colon. A few small compiles: seconds.
#
# Usage: hugepages_preload_test.sh CXX WORK (the build's compiler, a folder for the test's files)
set -euo pipefail
real_cxx=$1
script=$(CDPATH='' cd -- "$(dirname -- "$0")/../../scripts" && pwd)/hugepages_preload.sh
# shellcheck source=scripts/hugepages_preload.sh
source "$script"

# The test's files: under WORK (its programs run there, so the loader can load from it) unless
# its path holds a blank or a colon, which the check refuses; else under the temporary folder.
work=
for parent in "$2" "${TMPDIR:-/tmp}" /tmp; do
  case $parent in /* ) ;; *) continue ;; esac
  case $parent in *[[:space:]:]*) continue ;; esac
  work=$(mktemp -d "$parent/hugepages-preload.XXXXXX") && break
done
[ -n "$work" ] || { echo "no folder without a blank or a colon for the test's files" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT
unset CXX TMPDIR LD_PRELOAD
bin=$work/bin
mkdir -p "$bin" "$work/tmp" "$work/checkout"

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Stand-ins of the build's tools, each a small script before the real compiler.
# A launcher (ccache's place in CXX or in CMake's launcher) that notes each call: its name, and
# whether it makes the library or compiles.
calls=$work/calls
for name in launcher cmake-launcher; do
  cat >"$bin/$name" <<EOF
#!/bin/sh
case " \$* " in *" -shared "*) what=library ;; *) what=compile ;; esac
echo "$name \$what" >>'$calls'
exec "\$@"
EOF
done
# A compiler whose shared libraries the loader refuses (their OS ABI byte one it does not know),
# as it refuses any library on a folder mounted noexec; readelf reads them as ever.
cat >"$bin/refused-library-cxx" <<'EOF'
#!/bin/sh
"$@" || exit
out= shared= prev=
for arg; do
  [ "$prev" != -o ] || out=$arg
  [ "$arg" != -shared ] || shared=1
  prev=$arg
done
[ -z "$shared" ] || printf '\141' | dd of="$out" bs=1 seek=7 conv=notrunc status=none
EOF
# A compiler whose shared libraries need the C++ run-time, which loads quietly everywhere.
cat >"$bin/runtime-needing-cxx" <<'EOF'
#!/bin/sh
case " $* " in *" -shared "*) exec "$@" -Wl,--no-as-needed -lstdc++ ;; esac
exec "$@"
EOF
# A readelf that reads nothing and says nothing.
mkdir -p "$work/quiet-readelf"
printf '#!/bin/sh\nexit 0\n' >"$work/quiet-readelf/readelf"
chmod +x "$bin"/* "$work/quiet-readelf/readelf"

# check NAME EXPECTED STARTED_IN [LAUNCHER...]: makes the library's folder and runs the check as
# the test command does, in the checkout's folder, with TMPDIR, CXX and PATH as the caller set
# them; EXPECTED is "used" or "left out". Sets `folder` to the folder made.
check() {
  local name=$1 expected=$2 started_in=$3 got
  : >"$calls"
  folder=$(cd "$work/checkout" && hugepages_preload_folder "$started_in") || {
    fail "$name: the folder was not made under TMPDIR=${TMPDIR-}"
    return
  }
  if (cd "$work/checkout" && hugepages_preload "$folder/compiler_hugepages.so" "${@:4}"); then
    got=used
  else
    got="left out"
  fi
  [ "$got" = "$expected" ] || fail "$name: the library is $got, expected $expected"
}

# What a library needs, as readelf shows it.
needs_of() {
  LC_ALL=C readelf -d "$1" 2>/dev/null | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | tr '\n' ' ' || true
}

# The build's compiler in a folder of the usual kind: used.
TMPDIR=$work/tmp CXX=$real_cxx check "the build's compiler" used /

# CXX with a launcher, and CMake's launcher: the library is made through CXX's launcher, and
# the compile with it preloaded goes through both, as every compile of the build does.
TMPDIR=$work/tmp CXX="$bin/launcher $real_cxx" check "CXX with a launcher" used / "$bin/cmake-launcher"
expected_calls="launcher library
cmake-launcher compile
launcher compile"
[ "$(cat "$calls")" = "$expected_calls" ] ||
  fail "CXX with a launcher: the launchers' calls were
$(cat "$calls")
expected
$expected_calls"

# A library the loader refuses: left out, whatever readelf says of it.
TMPDIR=$work/tmp CXX="$bin/refused-library-cxx $real_cxx" check "a library the loader refuses" "left out" /

# A library needing the C++ run-time loads quietly, but every tool of the build would take it.
TMPDIR=$work/tmp CXX="$bin/runtime-needing-cxx $real_cxx" check "a library needing the C++ run-time" "left out" /
case $(needs_of "$folder/compiler_hugepages.so") in
  *libstdc++*) ;;
  *) fail "the stand-in compiler made no library needing the C++ run-time" ;;
esac

# A readelf that shows no need (one that cannot read the library, or writes another form):
# what the library needs is not known.
TMPDIR=$work/tmp CXX=$real_cxx PATH="$work/quiet-readelf:$PATH" check "a readelf that shows no need" "left out" /

# A relative TMPDIR is taken from the folder the command started in, and the folder is named by
# an absolute path: the check runs in the checkout's folder (which holds a folder of that name
# too, as where a relative path would make it there), the build's steps in another, where the
# library must load as quietly.
mkdir -p "$work/started/tmp-rel" "$work/checkout/tmp-rel" "$work/build"
TMPDIR=tmp-rel CXX=$real_cxx check "a relative TMPDIR" used "$work/started"
case $folder in
  "$work/started/tmp-rel/skellmar-build."*) ;;
  *) fail "a relative TMPDIR: the folder is \"$folder\", expected one under $work/started/tmp-rel" ;;
esac
messages=$(cd "$work/build" && printf 'int main() { return 0; }\n' |
  LD_PRELOAD="$folder/compiler_hugepages.so" "$real_cxx" -x c++ -c -o /dev/null - 2>&1 >/dev/null) ||
  fail "a relative TMPDIR: a compile in the build's folder with the library preloaded failed"
[ -z "$messages" ] || fail "a relative TMPDIR: a compile in the build's folder with the library preloaded said: $messages"

# A TMPDIR whose path holds a blank or a colon, where the loader would part the library's path:
# left out before anything is made or run with it.
for odd in "a b" "a:b"; do
  mkdir -p "$work/$odd"
  TMPDIR=$work/$odd CXX="$bin/launcher $real_cxx" check "TMPDIR \"$work/$odd\"" "left out" / "$bin/cmake-launcher"
  [ ! -s "$calls" ] || fail "TMPDIR \"$work/$odd\": a compiler was run: $(cat "$calls")"
done

# A folder mounted noexec, where a mount namespace of the test's own can be made (as root, or
# where the kernel lets a user make one).
mkdir -p "$work/noexec"
noexec=
for options in -rm -m; do
  noexec=$(unshare "$options" bash -c '
    mount -t tmpfs -o noexec,size=16m tmpfs "$1" 2>/dev/null || exit 0
    source "$2"
    cd "$1"
    if folder=$(TMPDIR=$1 CXX=$3 hugepages_preload_folder /) &&
       CXX=$3 hugepages_preload "$folder/compiler_hugepages.so"; then
      echo used
    else
      echo "left out"
    fi' _ "$work/noexec" "$script" "$real_cxx" 2>/dev/null) || noexec=
  [ -z "$noexec" ] || break
done
if [ -z "$noexec" ]; then
  # In the form the test command's list of skipped tests reads.
  echo "$0:$LINENO: Skipped"
  echo "a folder mounted noexec: no mount namespace can be made here (unshare -rm or -m)"
elif [ "$noexec" != "left out" ]; then
  fail "a folder mounted noexec: the library is $noexec, expected left out"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "every case as expected"
