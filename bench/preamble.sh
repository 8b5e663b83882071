# The start the disc-sized benchmarks share (source it from bash, with $build set to the build
# folder): the paired timing of pairs.sh, the tool they measure, and a scratch folder.
#
#   bench_tool PATH              $tool is $build/PATH; stops when it was not built
#   bench_scratch NAME [PATH...] $work is a new folder NAME.XXXXXX inside the build folder, on
#                                disk (stops on tmpfs); it and the PATHs go when the script ends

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
