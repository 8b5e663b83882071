#!/bin/sh
# Usage: bench/catalogue/run.sh BUILD_DIR [records...]   (configured with -DQUENLO_BENCH=ON)
# One fresh process per size, so the first load of each is a first load.
set -eu
build=${1:?usage: $0 BUILD_DIR}
shift
[ $# -gt 0 ] || set -- 1000 10000 100000 1000000
cmake --build "$build" --target bench_catalogue >/dev/null
: "${BENCH_SUMMARY:=/dev/null}"
for records in "$@"; do
    echo "== $records program records"
    XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$build} QT_QPA_PLATFORM=offscreen "$build/bench/catalogue/bench_catalogue" "$records" > "$build/catalogue-bench.out"
    grep -v '^SUMMARY' "$build/catalogue-bench.out"
    grep '^SUMMARY' "$build/catalogue-bench.out" | cut -f2- >> "$BENCH_SUMMARY"
done
rm -f "$build/catalogue-bench.out"
