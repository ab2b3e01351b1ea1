#!/usr/bin/env bash
# Callgrind instruction counts of the converter's reader benchmarks, per conversion.
#
#   callgrind_readers.sh BUILD_DIR [OUT_DIR]
#   BASELINE=FIGURES callgrind_readers.sh BUILD_DIR     # also the baseline's figure and the change in %
#
# BUILD_DIR: a Release build dir with converter_bench built
#   (cmake -S . -B BUILD_DIR -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
#    && cmake --build BUILD_DIR -j3 --target converter_bench).
# Prints one line per benchmark: its name, the instructions of one read (or one conversion),
# and the number of reads the figure is the mean of.
#
# Only the read is counted: callgrind collects inside the function named by --toggle-collect
# (ReadDataFile for a maker's file read, GetDataNow for a whole library conversion), so the
# sample file's generation and the benchmark's own loop are not counted. The count is divided
# by the number of calls callgrind recorded into that function, so it does not matter how
# many iterations Google Benchmark chose. Instruction counts do not depend on the load of the
# machine; they differ from run to run by far less than 0.1 %.
# FIGURES: this script's output for the baseline build (e.g. saved from an earlier build).
set -euo pipefail

build=${1:?usage: callgrind_readers.sh BUILD_DIR [OUT_DIR]}
bench=$build/bin/converter_bench
[ -x "$bench" ] || bench=$(find "$build" -name converter_bench -type f -perm -u+x | head -1)
[ -x "$bench" ] || { echo "no converter_bench under $build" >&2; exit 1; }
out=${2:-$(mktemp -d /tmp/measure.XXXXXX)}
mkdir -p "$out"
command -v valgrind >/dev/null || { echo "valgrind is missing (apt-get install -y valgrind)" >&2; exit 1; }

# name | benchmark filter | function to collect in
runs=(
  "ReadMakerFile/DynatestF25|^BM_ReadMakerFile/DynatestF25\$|velkorn::ReadDataFile*"
  "ReadMakerFile/DynatestF20|^BM_ReadMakerFile/DynatestF20\$|velkorn::ReadDataFile*"
  "ReadMakerFile/JilsDat|^BM_ReadMakerFile/JilsDat\$|velkorn::ReadDataFile*"
  "ReadMakerFile/KuabFwd|^BM_ReadMakerFile/KuabFwd\$|velkorn::ReadDataFile*"
  "ReadMakerFile/CarlBroFwd|^BM_ReadMakerFile/CarlBroFwd\$|velkorn::ReadDataFile*"
  "FieldConvertLibrary/F25|^BM_FieldConvertLibrary/F25|velkorn::GetDataNow*"
  "ConvertPDDXFileLibrary|^BM_ConvertPDDXFileLibrary|velkorn::GetDataNow*"
)

baseline=${BASELINE:-}
if [ -n "$baseline" ]; then
  printf '%-28s %18s %6s %18s %8s\n' benchmark instructions/read reads baseline change
else
  printf '%-28s %18s %6s\n' benchmark instructions/read reads
fi
for r in "${runs[@]}"; do
  IFS='|' read -r name filter fn <<<"$r"
  file=$out/callgrind.${name//\//_}.out
  # A short minimum time where the benchmark lets the command line choose (the maker reads);
  # the others set a minimum time and so run a few iterations: the count is per call.
  valgrind --tool=callgrind --callgrind-out-file="$file" --collect-atstart=no --toggle-collect="$fn" \
    --compress-strings=no --compress-pos=no \
    "$bench" --benchmark_filter="$filter" --benchmark_min_time=0.01 \
    >"$out/${name//\//_}.log" 2>&1 || { echo "$name: the run failed, see $out/${name//\//_}.log" >&2; continue; }
  # Total instructions collected ("summary:" or "totals:"), and the calls into the function.
  total=$(awk '/^(summary|totals):/ {print $2; exit}' "$file")
  pattern=${fn%\*}
  calls=$(awk -v p="$pattern" '
      /^cfn=/ { target = (index($0, p) > 0) }
      /^calls=/ { if (target) { split($1, a, "="); n += a[2] } target = 0 }
      END { print n + 0 }' "$file")
  [ "$calls" -gt 0 ] || calls=1
  per=$((total / calls))
  if [ -n "$baseline" ]; then
    base=$(awk -v n="$name" '$1 == n {print $2}' "$baseline")
    if [ -n "$base" ] && [ "$base" -gt 0 ]; then
      change=$(awk -v a="$per" -v b="$base" 'BEGIN {printf "%+.2f%%", (a - b) * 100 / b}')
    else
      base=-; change=-
    fi
    printf '%-28s %18d %6d %18s %8s\n' "$name" "$per" "$calls" "$base" "$change"
  else
    printf '%-28s %18d %6d\n' "$name" "$per" "$calls"
  fi
done
