#!/usr/bin/env bash
# FolderSize against `du -sb --apparent-size` on one generated tree (100,000 files in 5,550
# folders, on this disk), warm cache, median of several runs each.
# Usage: bench/space/run.sh <build folder configured with -DQUENLO_BENCH=ON> [runs]
set -euo pipefail
build=${1:?usage: $0 <build folder> [runs]}
runs=${2:-9}
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target bench_space_foldersize >/dev/null
program=$(find "$build" -name bench_space_foldersize -type f -executable | head -n 1)
[ -n "$program" ] || { echo "bench_space_foldersize not built in $build" >&2; exit 2; }

# Beside the repository, on the same disk.
tree=$(mktemp -d "$(cd "$here/../../.." && pwd)/bench-space-tree.XXXXXX")
trap 'rm -rf "$tree"' EXIT

# 50 x 10 x 10 folders; 20 files in every leaf, 2 hidden ones in every other folder; sizes up
# to 300,000 bytes, sparse, so the tree costs little disk.
python3 - "$tree" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(20240601)
def make(path, name):
    with open(os.path.join(path, name), "wb") as f:
        f.truncate(rng.randrange(0, 300_000))
for a in range(50):
    pa = os.path.join(root, f"top{a:02d}")
    os.mkdir(pa)
    make(pa, ".hidden-a"); make(pa, ".hidden-b")
    for b in range(10):
        pb = os.path.join(pa, f"mid{b}")
        os.mkdir(pb)
        make(pb, ".hidden-a"); make(pb, ".hidden-b")
        for c in range(10):
            pc = os.path.join(pb, f"leaf{c}")
            os.mkdir(pc)
            for f in range(20):
                make(pc, f"file{f:02d}.bin")
PY

files=$(find "$tree" -type f | wc -l)
folders=$(find "$tree" -type d | wc -l)
expected=$(find "$tree" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.0f\n", s }')
echo "tree: $tree ($files files, $folders folders)"
echo "sum of file sizes (find): $expected bytes"

out=$("$program" "$tree" "$runs")
echo "$out"
got=$(sed -n 's/^FolderSize total: \([0-9]*\) bytes$/\1/p' <<<"$out")
if [ "$got" != "$expected" ]; then
  echo "MISMATCH: FolderSize $got, find $expected" >&2
  exit 1
fi
echo "FolderSize total matches find."
