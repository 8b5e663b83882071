#!/usr/bin/env bash
# "Burning" a 700 MB image to libburn's stdio: pseudo-drive against writing the same bytes to a
# file (read + write + one final fsync), paired runs in alternating order, median wall time and
# CPU time; warm cache for the image, the target on disk.
# Usage: bench/burn/run.sh <build folder> [repetitions, default 5] [MB, default 700]
# The build needs -DQUENLO_BENCH=ON.
set -euo pipefail

build=$(cd "${1:?usage: run.sh <build folder> [repetitions] [MB]}" && pwd)
reps=${2:-5}
mb=${3:-700}
tool="$build/bench/burn/bench_burn"
[[ -x $tool ]] || { echo "missing $tool: configure with -DQUENLO_BENCH=ON and build bench_burn" >&2; exit 1; }

work=$(mktemp -d "$build/burnbench.XXXXXX")
trap 'rm -rf "$work"' EXIT
if [[ $(stat -f -c %T "$work") == tmpfs ]]; then
    echo "$work is on tmpfs; put the build folder on a disk" >&2
    exit 1
fi

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

once() { # <label> <args...>: prints "wall cpu"
    rm -f "$work/out"; sync
    shift
    "$tool" "$@" 2> >(grep -v XDG_RUNTIME_DIR >&2)
}

run_case() { # <name> <sync blocks> <write chunk>
    local name=$1 sync=$2 chunk=$3 ours=() theirs=() cpu=()
    once warm burn "$work/image" "$work/out" "$sync" "$chunk" > /dev/null
    cmp "$work/image" "$work/out" || { echo "$name: the written file differs from the image" >&2; exit 1; }
    once warm copy "$work/image" "$work/out" > /dev/null
    for ((i = 0; i < reps; i++)); do
        local a b
        if ((i % 2)); then
            b=$(once copy copy "$work/image" "$work/out"); a=$(once burn burn "$work/image" "$work/out" "$sync" "$chunk")
        else
            a=$(once burn burn "$work/image" "$work/out" "$sync" "$chunk"); b=$(once copy copy "$work/image" "$work/out")
        fi
        ours+=("${a% *}"); cpu+=("${a#* }"); theirs+=("${b% *}")
    done
    local x y c
    x=$(printf '%s\n' "${ours[@]}" | median)
    y=$(printf '%s\n' "${theirs[@]}" | median)
    c=$(printf '%s\n' "${cpu[@]}" | median)
    printf '%-36s burn %7.3f s (CPU %6.3f s)   file %7.3f s   ratio %.2f\n' "$name" "$x" "$c" "$y" \
        "$(awk -v a="$x" -v b="$y" 'BEGIN { print a / b }')"
    echo "    burn runs: ${ours[*]}"
    echo "    file runs: ${theirs[*]}"
}

echo "making a $mb MB image in $work ..."
"$tool" make "$work/image" "$mb"
cat "$work/image" > /dev/null
# The same bytes as a folder of seven files, for the wizard's road through libisofs.
mkdir -p "$work/folder/Games"
for ((k = 0; k < 7; k++)); do "$tool" make "$work/folder/Games/part$k.bin" $((mb / 7)); done
cat "$work/folder/Games/"* > /dev/null
echo "median of $reps paired runs; ratio = burn / file (goal: near 1.0); $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
run_case "libburn default (fsync every 16 MB)" 0 0
run_case "fsync at the end only (ours)" 1 0
run_case "fsync at the end, 64 KB writes" 1 65536

# The wizard's road: the folder's image from libisofs onto the pseudo-drive, against the same
# image written to a file by "Образ диска…" and synced once at the end.
iso_case() {
    local ours=() theirs=() cpu=()
    once warm isoburn "$work/folder" "$work/out" > /dev/null
    cp "$work/out" "$work/burnt.iso"
    once warm isofile "$work/folder" "$work/out" > /dev/null
    # The two builds differ only in their time stamps; the size must match.
    [[ $(stat -c %s "$work/burnt.iso") == $(stat -c %s "$work/out") ]] || { echo "the burnt image and the image file differ in size" >&2; exit 1; }
    rm -f "$work/burnt.iso"
    for ((i = 0; i < reps; i++)); do
        local a b
        if ((i % 2)); then
            b=$(once f isofile "$work/folder" "$work/out"); a=$(once b isoburn "$work/folder" "$work/out")
        else
            a=$(once b isoburn "$work/folder" "$work/out"); b=$(once f isofile "$work/folder" "$work/out")
        fi
        ours+=("${a% *}"); cpu+=("${a#* }"); theirs+=("${b% *}")
    done
    local x y c
    x=$(printf '%s\n' "${ours[@]}" | median)
    y=$(printf '%s\n' "${theirs[@]}" | median)
    c=$(printf '%s\n' "${cpu[@]}" | median)
    printf '%-36s burn %7.3f s (CPU %6.3f s)   file %7.3f s   ratio %.2f\n' "folder via libisofs (wizard's road)" "$x" "$c" "$y" \
        "$(awk -v a="$x" -v b="$y" 'BEGIN { print a / b }')"
    echo "    burn runs: ${ours[*]}"
    echo "    file runs: ${theirs[*]}"
}
iso_case
