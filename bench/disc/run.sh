#!/usr/bin/env bash
# The disc image writer against `xorriso -as mkisofs -J -R -o` on the same folder, warm cache,
# each side a whole process, paired runs (bench/pairs.sh): (a) about 1 GB in 10,000 files on
# all cores, (b) the same on two of them; then the peak memory of both on a tree of 100,000 small
# files.
# Usage: bench/disc/run.sh <build folder> [repetitions, default 5]
# The build needs -DQUENLO_BENCH=ON. The data and images go into a temporary folder inside the
# build folder (on disk, not tmpfs) and are removed afterwards.
set -euo pipefail

build=$(cd "${1:?usage: run.sh <build folder> [repetitions]}" && pwd)
reps=${2:-5}
. "$(dirname "$0")/../preamble.sh"
bench_tool bench/disc/bench_disc_image
command -v xorriso >/dev/null || { echo "xorriso is missing (scripts/setup.sh installs it)" >&2; exit 1; }
bench_scratch discbench

fresh="rm -f '$work/ours.iso' '$work/xorriso.iso'; sync"
# Commands for a folder, so a prefix such as taskset can run them.
ours() { echo "'$tool' write '$1' '$work/ours.iso' 2>/dev/null"; }
theirs() { echo "xorriso -as mkisofs -quiet -J -R -V Bench -o '$work/xorriso.iso' '$1' 2>/dev/null"; }

run_case() { # <name> <folder> <prefix...>: both sides as whole processes, paired
    local name=$1 folder=$2
    shift 2
    local prefix="$*"
    eval "$fresh"; eval "$(ours "$folder")" > /dev/null; eval "$(theirs "$folder")"
    echo "    images: $(stat -c %s "$work/ours.iso") and $(stat -c %s "$work/xorriso.iso") bytes"
    pair_case "$name" "<= 1.0" "$reps" "$fresh" "$prefix $(ours "$folder")" "$prefix $(theirs "$folder")"
}

echo "making the data in $work ..."
"$tool" make "$work/gb" 10000 1000 2>/dev/null
"$tool" make "$work/many" 100000 200 2>/dev/null
sync
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; ratio = ours / xorriso"
run_case "image/xorriso, 1 GB, 10,000 files" "$work/gb"
run_case "image/xorriso, 1 GB, 10,000 files, 2 CPUs" "$work/gb" taskset -c "$(two_cpus)"

echo "peak memory (maximum resident set), 100,000 files of 200 MB in all:"
ours_kb=$("$tool" write "$work/many" "$work/ours.iso" | awk '{ print $2 }')
rm -f "$work/ours.iso"
xorriso_kb=$( { /usr/bin/time -f %M xorriso -as mkisofs -quiet -J -R -o "$work/xorriso.iso" "$work/many" 2>&1 >/dev/null; } | tail -1)
printf '    ours %d MB   xorriso %d MB\n' $((ours_kb / 1024)) $((xorriso_kb / 1024))
summary_row "image peak memory, 100,000 files: ours / xorriso" "$((ours_kb / 1024)) / $((xorriso_kb / 1024)) MB" "-"
