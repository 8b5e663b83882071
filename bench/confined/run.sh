#!/bin/sh
# Usage: bench/confined/run.sh BUILD_DIR   (configured with -DQUENLO_BENCH=ON)
set -eu
build=${1:?usage: $0 BUILD_DIR}
cmake --build "$build" --target bench_confined_removal >/dev/null
"$build/bench/confined/bench_confined_removal"
