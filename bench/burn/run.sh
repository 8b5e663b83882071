#!/usr/bin/env bash
# "Burning" a 700 MB image to libburn's stdio: pseudo-drive against writing the same bytes to a
# file (read + write + one final fsync), each side a whole process, paired runs (bench/pairs.sh),
# and the CPU time of ours; warm cache for the image, the target on disk.
# Usage: bench/burn/run.sh <build folder> [repetitions, default 5] [MB, default 700]
# The build needs -DQUENLO_BENCH=ON.
set -euo pipefail

build=$(cd "${1:?usage: run.sh <build folder> [repetitions] [MB]}" && pwd)
reps=${2:-5}
mb=${3:-700}
. "$(dirname "$0")/../preamble.sh"
bench_tool bench/burn/bench_burn
bench_scratch burnbench

fresh="rm -f '$work/out'; sync"
quiet() { "$tool" "$@" 2> >(grep -v XDG_RUNTIME_DIR >&2); }

# NAME GOAL OURS PEER (argument strings of the tool): checks that both sides write the same bytes,
# pairs them as whole processes, and notes the CPU time of one more run of ours.
burn_case() {
    local name=$1 goal=$2 ours=$3 peer=$4 cpu
    eval "$fresh"; eval "quiet $ours" > /dev/null; cp "$work/out" "$work/first"
    eval "$fresh"; eval "quiet $peer" > /dev/null
    # Images built twice differ only in their time stamps, so those two sides compare by size.
    if [[ $ours == burn* ]]; then
        cmp "$work/first" "$work/out" || { echo "$name: the two sides wrote different bytes" >&2; exit 1; }
    else
        [[ $(stat -c %s "$work/first") == $(stat -c %s "$work/out") ]] || { echo "$name: the two sides differ in size" >&2; exit 1; }
    fi
    rm -f "$work/first"
    pair_case "$name" "$goal" "$reps" "$fresh" "quiet $ours" "quiet $peer"
    eval "$fresh"; cpu=$(eval "quiet $ours" | awk '{ print $2 }')
    echo "    CPU of one run of ours: $cpu s"
    summary_row "$name: CPU of ours" "$cpu s" "-"
}

echo "making a $mb MB image in $work ..."
"$tool" make "$work/image" "$mb"
cat "$work/image" > /dev/null
# The same bytes as a folder of seven files, for the wizard's road through our image writer.
mkdir -p "$work/folder/Games"
for ((k = 0; k < 7; k++)); do "$tool" make "$work/folder/Games/part$k.bin" $((mb / 7)); done
cat "$work/folder/Games/"* > /dev/null
echo "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); ratio = burn / file"
copy="copy '$work/image' '$work/out'"
burn_case "burn/file, libburn default (fsync every 16 MB)" "near 1.0" "burn '$work/image' '$work/out' 0 0" "$copy"
burn_case "burn/file, fsync at the end only (ours)" "near 1.0" "burn '$work/image' '$work/out' 1 0" "$copy"
burn_case "burn/file, fsync at the end, 64 KB writes" "near 1.0" "burn '$work/image' '$work/out' 1 65536" "$copy"
# The wizard's road: the folder's image from our writer onto the pseudo-drive, against the same
# image written to a file by "Образ диска…" and synced once at the end.
burn_case "burn/file, folder via our writer (wizard's road)" "near 1.0" \
    "isoburn '$work/folder' '$work/out'" "isofile '$work/folder' '$work/out'"
# The wizard's road against the disk itself: dd of the image's bytes with conv=fsync, both on
# the same two pinned CPUs.
eval "$fresh"; quiet isofile "$work/folder" "$work/out" > /dev/null; mv "$work/out" "$work/same.iso"
pinned="taskset -c $(two_cpus)"
pair_case "burn/dd conv=fsync, folder via our writer, 2 CPUs" "<= 1.0" "$reps" "$fresh" \
    "$pinned '$tool' isoburn '$work/folder' '$work/out'" \
    "$pinned dd if='$work/same.iso' of='$work/out' bs=1M conv=fsync status=none"
rm -f "$work/same.iso"
