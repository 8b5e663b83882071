#!/usr/bin/env bash
# CopyFiles against `cp -r` on the same data, warm cache, median of several runs:
#   (a) 10,000 files of 1-8 KB in 500 folders, (b) three files of 300 MB.
# Usage: bench/shell/run.sh <build folder> [repetitions, default 5]
# The build needs -DQUENLO_BENCH=ON. The data goes into a temporary folder inside the build
# folder (on disk, not tmpfs) and is removed afterwards.
set -euo pipefail

build=$(cd "${1:?usage: run.sh <build folder> [repetitions]}" && pwd)
reps=${2:-5}
tool="$build/bench/shell/bench_shell_copy"
[[ -x $tool ]] || { echo "missing $tool: configure with -DQUENLO_BENCH=ON and build bench_shell_copy" >&2; exit 1; }

work=$(mktemp -d "$build/shellbench.XXXXXX")
trap 'rm -rf "$work"' EXIT
if [[ $(stat -f -c %T "$work") == tmpfs ]]; then
    echo "$work is on tmpfs; put the build folder on a disk" >&2
    exit 1
fi

now() { date +%s%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ours_once() { # prints the seconds of the CopyFiles call
    rm -rf "$work/out"; sync
    "$tool" copy "$1" "$work/out" 2> >(grep -v XDG_RUNTIME_DIR >&2)
}
cp_once() { # prints the seconds of the whole cp process
    rm -rf "$work/out"; sync
    local start; start=$(now)
    cp -r "$1" "$work/out"
    awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.4f\n", (b - a) / 1e9 }'
}

run_case() {
    local name=$1 source=$2 ours=() theirs=()
    # Warm the cache and check that both produce the same tree.
    ours_once "$source" > /dev/null
    diff -r "$source" "$work/out" > /dev/null || { echo "$name: the copy differs from its source" >&2; exit 1; }
    cp_once "$source" > /dev/null
    for ((i = 0; i < reps; i++)); do
        if ((i % 2)); then
            theirs+=("$(cp_once "$source")"); ours+=("$(ours_once "$source")")
        else
            ours+=("$(ours_once "$source")"); theirs+=("$(cp_once "$source")")
        fi
    done
    rm -rf "$work/out"
    local a b
    a=$(printf '%s\n' "${ours[@]}" | median)
    b=$(printf '%s\n' "${theirs[@]}" | median)
    printf '%-28s CopyFiles %8.3f s   cp -r %8.3f s   ratio %.2f\n' "$name" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')"
    echo "    CopyFiles runs: ${ours[*]}"
    echo "    cp -r runs:     ${theirs[*]}"
}

echo "making the data in $work ..."
"$tool" small "$work/small" 2> /dev/null
"$tool" big "$work/big" 2> /dev/null
sync

echo "median of $reps runs, warm cache; ratio = CopyFiles / cp -r (goal: at most 1.0)"
run_case "10,000 small files" "$work/small"
run_case "3 files of 300 MB" "$work/big"
