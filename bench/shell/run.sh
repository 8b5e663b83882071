#!/usr/bin/env bash
# CopyFiles against `cp -r` on the same data, paired runs, each side a whole process, warm cache:
#   small files of 1-8 KB (10k, 100k) on two CPUs and on all, one empty file (the cost of a
#   process start), one 1 GB file on the same disk and into tmpfs,
#   the peak memory of both on 1M empty files, and a sparse file's holes.
# Every copy is checked against its source (diff -r, cmp).
# Usage: bench/shell/run.sh <build folder> [small sizes...]
# The build needs -DQUENLO_BENCH=ON. The data goes into a temporary folder inside the build
# folder (on disk, not tmpfs) and is removed afterwards.
set -euo pipefail

build=$(cd "${1:?usage: run.sh <build folder> [sizes]}" && pwd)
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../preamble.sh"
bench_tool bench/shell/bench_shell_copy
shm=$(mktemp -d /dev/shm/quenlo-shellbench.XXXXXX)
bench_scratch shellbench "$shm"
echo "CPUs allowed: $(cpus_allowed); load: $(cut -d' ' -f1-3 /proc/loadavg)"

same() { diff -r "$1" "$2" > /dev/null || { echo "the copy $2 differs from $1" >&2; exit 1; }; }
fresh() { rm -rf "$1"; sync; }

for files in "${sizes[@]}"; do
    label=$(printf "%'d small files" "$files")
    rm -rf "$work/small"
    "$tool" small "$work/small" "$files"
    "$tool" copy "$work/small" "$work/out"; same "$work/small" "$work/out"
    fresh "$work/out"; cp -r "$work/small" "$work/out"; same "$work/small" "$work/out"
    runs=9; ((files >= 100000)) && runs=5
    goal2="<= 0.7" goalAll="<= 0.4"; ((files >= 100000)) && goal2="<= 0.6" goalAll="<= 0.3"
    pin="taskset -c $(two_cpus)"
    pair_case "CopyFiles/cp -r, $label, 2 CPUs" "$goal2" $runs "fresh '$work/out'" \
        "$pin '$tool' copy '$work/small' '$work/out'" "$pin cp -r '$work/small' '$work/out'"
    pair_case "CopyFiles/cp -r, $label, all CPUs" "$goalAll" $runs "fresh '$work/out'" \
        "'$tool' copy '$work/small' '$work/out'" "cp -r '$work/small' '$work/out'"
    rm -rf "$work/small" "$work/out"
done

# What a whole process costs before it copies anything (Qt's libraries against cp's few): the
# floor under every ratio above and below.
mkdir -p "$work/empty"; : > "$work/empty/file"
pair_case "CopyFiles/cp -r, one empty file (process start)" "-" 21 "fresh '$work/out'" \
    "'$tool' copy '$work/empty' '$work/out'" "cp -r '$work/empty' '$work/out'"
fresh "$work/out"; rm -rf "$work/empty"

echo "making one file of 1 GB ..."
"$tool" big "$work/big" 1000
"$tool" copy "$work/big" "$work/out"; same "$work/big" "$work/out"
pair_case "CopyFiles/cp -r, one 1 GB file, same disk" "<= 1.0" 5 "fresh '$work/out'" \
    "'$tool' copy '$work/big' '$work/out'" "cp -r '$work/big' '$work/out'"
fresh "$work/out"
"$tool" copy "$work/big" "$shm/out"; same "$work/big" "$shm/out"
pair_case "CopyFiles/cp -r, one 1 GB file, into tmpfs" "<= 1.0" 5 "rm -rf '$shm/out'" \
    "'$tool' copy '$work/big' '$shm/out'" "cp -r '$work/big' '$shm/out'"
rm -rf "$work/big" "$shm/out"

echo "making 1,000,000 empty files ..."
python3 - "$work/many" <<'PY'
import os, sys
root = sys.argv[1]
for d in range(50000):
    folder = os.path.join(root, f"g{d // 100:03d}", f"s{d:05d}")
    os.makedirs(folder)
    for f in range(20):
        os.close(os.open(os.path.join(folder, f"f{f:02d}"), os.O_WRONLY | os.O_CREAT, 0o644))
PY
peak() { # peak resident kB of one command
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
}
ours_kb=$(peak "$tool" copy "$work/many" "$work/out")
same "$work/many" "$work/out"; fresh "$work/out"
cp_kb=$(peak cp -r "$work/many" "$work/out")
fresh "$work/out"; rm -rf "$work/many"
echo "peak memory on 1,000,000 files: CopyFiles $((ours_kb / 1024)) MB, cp -r $((cp_kb / 1024)) MB"
summary_row "CopyFiles peak memory, 1,000,000 files" "$((ours_kb / 1024)) MB (cp -r $((cp_kb / 1024)) MB)" "<= 64 MB"

# 200 MB hole between two written blocks.
mkdir -p "$work/sparse"
printf 'head' > "$work/sparse/holes.img"
truncate -s 200M "$work/sparse/holes.img"
printf 'tail' >> "$work/sparse/holes.img"
"$tool" copy "$work/sparse" "$work/out"
cmp "$work/sparse/holes.img" "$work/out/holes.img"
ours_alloc=$(du -k "$work/out/holes.img" | cut -f1)
fresh "$work/out"
cp -r "$work/sparse" "$work/out"
cp_alloc=$(du -k "$work/out/holes.img" | cut -f1)
echo "a 200 MB file with a hole takes: CopyFiles ${ours_alloc} kB, cp -r ${cp_alloc} kB"
summary_row "sparse 200 MB file, space taken by the copy" "${ours_alloc} kB (cp -r ${cp_alloc} kB)" "holes kept"
