#!/usr/bin/env bash
# Times the "Hledat" field of the window (bench/window_search_bench) on a generated real-shaped
# catalogue with a current index, and the window's event loop while the index is brought up to
# date after a new record of 1,000,000 items; grep over the data file alongside in the same run.
#
# Usage: bench/window-search-bench.sh [BUILD_DIR] [SCRATCH_DIR] [ITEMS] [WORD]
#   BUILD_DIR    a Release build made with -DKARTOTEX_BENCH=ON (default build/release)
#   SCRATCH_DIR  where the catalogues go (default /tmp/kartotex-window-search-bench)
#   ITEMS        the items of the catalogue, in one record per 100,000 (default 2000000)
#   WORD         a common word (default "noc": in about one name of a hundred)
#
# Each run works on a fresh copy of the catalogue, as the record added stays in it; the best
# of 3 runs is shown for each figure.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/release}" && pwd)
scratch=${2:-/tmp/kartotex-window-search-bench}
items=${3:-2000000}
word=${4:-noc}
kartotex=$build/kartotex
make_catalogue=$build/bench/make_catalogue
window_search_bench=$build/bench/window_search_bench
base=$scratch/base-$items
added=$scratch/added-1000000
home=$scratch/home

# shellcheck source=bench/timing.sh
source "$here/timing.sh"
require_programs "$build" "$kartotex" "$make_catalogue" "$window_search_bench"

mkdir -p "$scratch"
make_catalogues "$make_catalogue" "$base:$items:$(((items + 99999) / 100000))" "$added:1000000:1"

declare -A best
for _ in 1 2 3; do
    rm -rf "$home"
    cp -r "$base" "$home"
    "$kartotex" --home "$home" index >/dev/null
    cat "$home/data/cddata.idx" "$added/data/cddata.idx" >/dev/null
    while IFS='=' read -r key value; do
        if [[ -z ${best[$key]:-} ]] || awk -v a="$value" -v b="${best[$key]}" \
            'BEGIN { exit !(a < b) }'; then
            best[$key]=$value
        fi
    done < <(timeout 900 "$window_search_bench" --home "$home" --add "$added" "$word" \
        2>"$scratch/window_search_bench.log")
done
if [[ -z ${best[update_seconds]:-} ]]; then
    echo "window_search_bench failed:" >&2
    cat "$scratch/window_search_bench.log" >&2
    exit 1
fi
grep_data() { LC_ALL=C grep -c -i -F "$word" "$base/data/cddata.idx" >/dev/null || true; }
nothing() { :; }
grep_seconds=$(best_of_3 nothing grep_data)

row "field: \"$word\" typed, first 1,000 hits painted (s)" "${best[first_hits_seconds]}" - 0.1 \
    "≤ 0.1 s"
row "field: the whole search, ${best[query_hits]} hits, vs grep -c -i -F" \
    "${best[query_seconds]}" "$grep_seconds" 1e9 "reported"
row "field: longest stall of the window meanwhile (s)" "${best[query_stall_seconds]}" - 0.1 \
    "≤ 0.1 s"
row "index brought up to date after a new record of ${best[update_items]} items (s)" \
    "${best[update_seconds]}" - 1e9 "reported"
row "longest stall of the window meanwhile (s)" "${best[update_stall_seconds]}" - 0.1 "≤ 0.1 s"
row "index size / data file size with it" "${best[index_bytes]}" "${best[data_bytes]}" 1 "≤ 1×"
rm -rf "$home"

echo
echo "Kartotex $(git -C "$here" describe --always --dirty 2>/dev/null || echo '?'), $(nproc) cores," \
    "$(date -u '+%Y-%m-%d %H:%M UTC'), $items items; load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| operation | ours | tool | ratio | target | result |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
