# The start the benchmarks share (source it from bash): the paired timing of pairs.sh, the tool
# they measure, a scratch folder, and a display of their own.
#
#   bench_tool PATH              $tool is $build/PATH; stops when it was not built
#   bench_scratch NAME [PATH...] $work is a new folder NAME.XXXXXX inside the build folder, on
#                                disk (stops on tmpfs); it and the PATHs go when the script ends
#   bench_display [COMMAND]      $work is a new temporary folder with an empty "list" (a program's
#                                folder) and DISPLAY a virtual display of its own, on a free
#                                number: others may run displays on this machine too. At the
#                                script's end COMMAND runs, then the display and $work go

. "$(dirname "${BASH_SOURCE[0]}")/pairs.sh"

bench_tool() {
    tool="$build/$1"
    [[ -x $tool ]] || { echo "missing $tool: configure with -DQUENLO_BENCH=ON and build $(basename "$1")" >&2; exit 1; }
}

bench_scratch() {
    work=$(mktemp -d "$build/$1.XXXXXX")
    bench_scratch_also=("${@:2}")
    trap 'rm -rf "$work" "${bench_scratch_also[@]}"' EXIT
    if [[ $(stat -f -c %T "$work") == tmpfs ]]; then
        echo "$work is on tmpfs; put the build folder on a disk" >&2
        exit 1
    fi
}

bench_display() {
    work=$(mktemp -d)
    : > "$work/list"
    bench_display_end=${1:-:}
    exec 3> "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 >/dev/null 2>&1 &
    bench_xvfb=$!
    trap 'eval "$bench_display_end"; kill $bench_xvfb; rm -rf "$work"' EXIT
    until [ -s "$work/display" ]; do sleep 0.1; done
    export DISPLAY=:$(head -n1 "$work/display")
}
