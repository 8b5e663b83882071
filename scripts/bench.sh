#!/usr/bin/env bash
# Builds the benchmarks and runs each of them; prints figures only.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
command -v hyperfine >/dev/null || { [ "$(id -u)" -eq 0 ] && apt-get install -y -qq hyperfine xvfb >/dev/null || true; }
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENLO_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)"
for run in bench/*/run.sh; do
  echo "== ${run%/run.sh}"
  bash "$run" "$PWD/build-bench"
done
