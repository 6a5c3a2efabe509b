# The timing helpers of the benchmark scripts (sourced, not run): the best of three runs, and
# rows of a table of ratios against the speed targets.

# require_programs BUILD_DIR PROGRAM...: stops the benchmark when a program of the build is missing.
require_programs() {
    local build=$1 program
    shift
    for program in "$@"; do
        if [[ ! -x $program ]]; then
            echo "missing $program: build $build with -DKARTOTEX_BENCH=ON first" >&2
            exit 2
        fi
    done
}

# make_catalogues MAKE_CATALOGUE FOLDER:ITEMS:RECORDS...: makes each catalogue with
# bench/make_catalogue unless it was made before (a file "made" in its folder says so).
make_catalogues() {
    local make_catalogue=$1 made folder count records
    shift
    for made in "$@"; do
        IFS=: read -r folder count records <<<"$made"
        if [[ ! -f $folder/made ]]; then
            echo "making a catalogue of $count items..." >&2
            rm -rf "$folder"
            "$make_catalogue" --items "$count" --records "$records" --home "$folder" >&2
            touch "$folder/made"
        fi
    done
}

# best_of_3 SETUP COMMAND...: runs SETUP (untimed) and COMMAND three times and prints the
# shortest time of COMMAND in seconds. A run longer than a minute is not repeated.
best_of_3() {
    local setup=$1 best="" start elapsed
    shift
    for _ in 1 2 3; do
        "$setup"
        start=$(date +%s%N)
        "$@"
        elapsed=$(($(date +%s%N) - start))
        if [[ -z $best ]] || ((elapsed < best)); then
            best=$elapsed
        fi
        if ((elapsed > 60000000000)); then
            break
        fi
    done
    awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

rows=()
# row OPERATION OURS TOOL LIMIT TARGET_TEXT: TOOL "-" compares OURS itself with LIMIT, otherwise
# the ratio OURS / TOOL.
row() {
    local operation=$1 ours=$2 tool=$3 limit=$4 target=$5 value ratio verdict
    if [[ $tool == - ]]; then
        value=$ours
        ratio=-
    else
        value=$(awk -v a="$ours" -v b="$tool" 'BEGIN { printf "%.2f", a / b }')
        ratio="${value}×"
    fi
    verdict=$(awk -v v="$value" -v l="$limit" 'BEGIN { print (v <= l) ? "PASS" : "FAIL" }')
    rows+=("$(printf '| %s | %s | %s | %s | %s | %s |' "$operation" "$ours" "$tool" "$ratio" \
        "$target" "$verdict")")
    echo "  ${rows[-1]}" >&2
}
