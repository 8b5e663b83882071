#!/usr/bin/env bash
# The disc image writer against `genisoimage -J -R` and `xorriso -as mkisofs -J -R` on the same
# folder, warm cache, each side a whole process, paired runs (bench/pairs.sh). Ours syncs the
# image before it is done, so each peer's image is synced too (`sync FILE`, an fsync). Every
# image is extracted and compared with its folder first. The limit is the disk itself: `dd` of
# the same bytes with conv=fsync. Every side runs on the same two pinned CPUs (taskset).
#   (a) about 1 GB in 10,000 files; (b) 100,000 small files (460 MB), with the peak memory of
#   each against genisoimage.
# Usage: bench/disc/run.sh <build folder> [repetitions, default 5]
# The build needs -DQUENLO_BENCH=ON. The data and images go into a temporary folder inside the
# build folder (on disk, not tmpfs) and are removed afterwards.
set -euo pipefail

build=$(cd "${1:?usage: run.sh <build folder> [repetitions]}" && pwd)
reps=${2:-5}
. "$(dirname "$0")/../preamble.sh"
bench_tool bench/disc/bench_disc_image
for peer in genisoimage xorriso; do
    command -v $peer >/dev/null || { echo "$peer is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
bench_scratch discbench

fresh="rm -f '$work/out.iso'; sync"
# Commands for a folder, so a prefix such as taskset can run them; each writes $work/out.iso.
side() { # <ours|genisoimage|xorriso> <folder>
    local out="'$work/out.iso'"
    case $1 in
    ours) echo "'$tool' write '$2' $out 2>/dev/null" ;;
    genisoimage) echo "genisoimage -quiet -J -R -V Bench -o $out '$2' 2>/dev/null && sync $out" ;;
    xorriso) echo "xorriso -as mkisofs -quiet -J -R -V Bench -o $out '$2' 2>/dev/null && sync $out" ;;
    esac
}

# Each side's image, extracted through Rock Ridge, must hold exactly the folder's files.
check() { # <side> <folder>
    eval "$fresh"; eval "$(side "$1" "$2")" > /dev/null
    rm -rf "$work/extracted"
    xorriso -report_about SORRY -osirrox on -indev "$work/out.iso" -extract / "$work/extracted" 2>/dev/null
    diff -r "$2" "$work/extracted" > /dev/null || { echo "the image of $1 differs from $2" >&2; exit 1; }
    echo "    $1: $(stat -c %s "$work/out.iso") bytes, extracted and equal to the folder"
    rm -rf "$work/extracted"
}

run_case() { # <name> <folder> <goal against genisoimage> <goal against dd>
    local name=$1 folder=$2 genisoGoal=$3 ddGoal=$4
    local prefix="taskset -c $(two_cpus)"
    pair_case "image/genisoimage, $name" "$genisoGoal" "$reps" "$fresh" "$prefix $(side ours "$folder")" \
        "$prefix $(side genisoimage "$folder")"
    pair_case "image/xorriso, $name" "-" "$reps" "$fresh" "$prefix $(side ours "$folder")" \
        "$prefix $(side xorriso "$folder")"
    # The disk's own speed for the same bytes.
    eval "$fresh"; eval "$(side ours "$folder")" > /dev/null; mv "$work/out.iso" "$work/same.iso"
    pair_case "image/dd conv=fsync, $name" "$ddGoal" "$reps" "$fresh" "$prefix $(side ours "$folder")" \
        "$prefix dd if='$work/same.iso' of='$work/out.iso' bs=1M conv=fsync status=none"
    rm -f "$work/same.iso"
}

echo "making the data in $work ..."
"$tool" make "$work/gb" 10000 1000 2>/dev/null
"$tool" make "$work/many" 100000 460 2>/dev/null
sync
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; ratio = ours / peer"
for folder in gb many; do
    for who in ours genisoimage xorriso; do check $who "$work/$folder"; done
done
run_case "1 GB, 10,000 files, 2 CPUs" "$work/gb" "<= 0.8" "<= 1.1"
run_case "100,000 small files, 2 CPUs" "$work/many" "<= 0.7" "-"

echo "peak memory (maximum resident set), 100,000 files of 460 MB in all:"
peak() { eval "/usr/bin/time -f %M $1" 2>&1 >/dev/null | tail -1; }
eval "$fresh"
ours_kb=$("$tool" write "$work/many" "$work/out.iso" | awk '{ print $2 }')
eval "$fresh"
gen_kb=$(peak "genisoimage -quiet -J -R -V Bench -o '$work/out.iso' '$work/many'")
printf '    ours %d MB   genisoimage %d MB\n' $((ours_kb / 1024)) $((gen_kb / 1024))
summary_row "image peak memory, 100,000 files: ours / genisoimage" \
    "$(awk -v a="$ours_kb" -v b="$gen_kb" 'BEGIN { printf "%.2f (%d / %d MB)", a / b, a / 1024, b / 1024 }')" "<= 0.6"
