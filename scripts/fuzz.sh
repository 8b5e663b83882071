#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each on its corpus: scripts/fuzz.sh [seconds [name]].
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
seconds=${1:-600}
only=${2:-}
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$(nproc)"
for target in build-fuzz/fuzz/fuzz_*; do
  name=${target##*/fuzz_}
  [[ -n "$only" && "$name" != "$only" ]] && continue
  mkdir -p "fuzz/corpus/$name" "build-fuzz/artifacts/$name" "build-fuzz/corpus-$name"
  echo "== $name ($seconds s)"
  dict=()
  [[ -f "fuzz/$name.dict" ]] && dict=(-dict="fuzz/$name.dict")
  QT_QPA_PLATFORM=offscreen "$target" -max_total_time="$seconds" -rss_limit_mb=2048 "${dict[@]}" \
    -artifact_prefix="build-fuzz/artifacts/$name/" "build-fuzz/corpus-$name" "fuzz/corpus/$name" || exit 1
done
