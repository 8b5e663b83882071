#!/usr/bin/env bash
# FolderSize against `du -sb` on generated trees of 1k, 10k, 100k and 1M files (on this disk,
# sparse files so they cost little space): warm with every allowed CPU, warm on two CPUs
# (taskset), and cold (page cache dropped before every side, where the kernel allows it); up to
# 100k files also the Windows build's count under wine against the Linux one.
# Paired runs, each side a whole process; the total is checked against find's sum.
# Usage: bench/space/run.sh <build folder configured with -DQUENLO_BENCH=ON> [sizes...]
set -euo pipefail
build=${1:?usage: $0 <build folder> [sizes]}
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000 1000000)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../pairs.sh"
cmake --build "$build" --target bench_space_foldersize >/dev/null
program="$build/bench/space/bench_space_foldersize"
cmake --build "$build" --target quenlo_winfsprobe >/dev/null
probe="$build/tests/fileops/wine/probe/winfsprobe.exe"
export WINEPREFIX="$(cd "$build" && pwd)/wineprefix" WINEDEBUG=-all
sh "$here/../../tests/windows/makeprefix.sh" "$WINEPREFIX"

# Beside the repository, on the same disk (not tmpfs).
tree=$(mktemp -d "$(cd "$here/../../.." && pwd)/bench-space-tree.XXXXXX")
trap 'rm -rf "$tree"' EXIT
two=$(two_cpus)
echo "CPUs allowed: $(cpus_allowed); two-CPU runs on $two; load: $(cut -d' ' -f1-3 /proc/loadavg)"

for files in "${sizes[@]}"; do
    rm -rf "$tree/t"
    # 20 files in every leaf folder, 10 sub-folders a level, two hidden files in every inner
    # folder; sizes up to 300,000 bytes.
    python3 - "$tree/t" "$files" <<'PY'
import os, random, sys
root, wanted = sys.argv[1], int(sys.argv[2])
rng = random.Random(20240601)
made = 0
def make(path, name):
    global made
    fd = os.open(os.path.join(path, name), os.O_WRONLY | os.O_CREAT, 0o644)
    os.ftruncate(fd, rng.randrange(0, 300_000))
    os.close(fd)
    made += 1
os.mkdir(root)
a = 0
while made < wanted:
    pa = os.path.join(root, f"top{a:04d}"); a += 1
    os.mkdir(pa); make(pa, ".hidden-a"); make(pa, ".hidden-b")
    for b in range(10):
        pb = os.path.join(pa, f"mid{b}")
        os.mkdir(pb); make(pb, ".hidden-a")
        for c in range(10):
            if made >= wanted: break
            pc = os.path.join(pb, f"leaf{c}")
            os.mkdir(pc)
            for f in range(min(20, wanted - made)):
                make(pc, f"file{f:02d}.bin")
PY
    expected=$(find "$tree/t" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.0f\n", s }')
    got=$("$program" "$tree/t")
    [ "$got" = "$expected" ] || { echo "MISMATCH at $files files: FolderSize $got, find $expected" >&2; exit 1; }
    label=$(printf "%'d files" "$files")
    echo "== $label ($(find "$tree/t" -type d | wc -l) folders), $got bytes, FolderSize equals find's sum"
    runs=9; ((files >= 1000000)) && runs=5
    "$program" "$tree/t" > /dev/null; du -sb "$tree/t" > /dev/null # warm
    pair_case "FolderSize/du warm, $label" "<= 0.5" $runs : "'$program' '$tree/t'" "du -sb '$tree/t'"
    pair_case "FolderSize/du warm 2 CPUs, $label" "<= 1.0" $runs : \
        "taskset -c $two '$program' '$tree/t'" "taskset -c $two du -sb '$tree/t'"
    if ((files <= 100000)); then
        # The Windows build's count under wine (the probe of tests/fileops/wine); each side a
        # whole process, so wine's start (about 0.1 s) is inside the figure.
        winpath="Z:$(printf '%s' "$tree/t" | tr / '\\')"
        [ "$(wine "$probe" size "$winpath" 8 | tr -d '\r')" = "$expected" ] ||
            { echo "MISMATCH at $files files: the Windows count under wine" >&2; exit 1; }
        pair_case "FolderSize wine/Linux warm, $label" "figure only" 5 : \
            "wine '$probe' size '$winpath' 8" "'$program' '$tree/t'"
    fi
    if ((files >= 100000)); then
        if cold_allowed; then
            pair_case "FolderSize/du cold, $label" "<= 1.0" 3 drop_caches "'$program' '$tree/t'" "du -sb '$tree/t'"
        else
            echo "cold runs skipped: /proc/sys/vm/drop_caches is not writable here"
            summary_row "FolderSize/du cold, $label" "not run: drop_caches not allowed" "<= 1.0"
        fi
    fi
done
rm -rf "$tree/t"
