#!/usr/bin/env bash
# Builds the benchmarks and runs each of them; prints figures only, then one table of them all.
# Usage: scripts/bench.sh [bench names, e.g. space shell]   (all of bench/*/ when none)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset bench >/dev/null
cmake --build build-bench -j "$(nproc)"
export BENCH_SUMMARY="$PWD/build-bench/summary.tsv"
: > "$BENCH_SUMMARY"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
names=("$@")
[ ${#names[@]} -gt 0 ] || names=($(cd bench && ls -d */ | tr -d /))
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs"
for name in "${names[@]}"; do
  echo "== bench/$name"
  bash "bench/$name/run.sh" "$PWD/build-bench"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "Summary (ratio = ours / peer: median of paired runs, min-max)"
{ printf 'measure\tours\tpeer\tratio\tmin-max\tgoal\n'; cat "$BENCH_SUMMARY"; } | column -t -s $'\t'
