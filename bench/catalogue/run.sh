#!/bin/sh
# Usage: bench/catalogue/run.sh BUILD_DIR   (configured with -DQUENLO_BENCH=ON)
set -eu
build=${1:?usage: $0 BUILD_DIR}
cmake --build "$build" --target bench_catalogue
QT_QPA_PLATFORM=offscreen "$build/bench/catalogue/bench_catalogue"
