#!/usr/bin/env bash
# Times `kartotex search` on a generated real-shaped catalogue (bench/make_catalogue: by default
# 10,000,000 items in 100 records), side by side in the same run with
# `LC_ALL=C grep -c -i -F WORD data/cddata.idx`, which reads the same bytes, and prints a table
# of the ratios against the speed targets of the search without an index.
#
# Usage: bench/run-search-benchmarks.sh [BUILD_DIR] [SCRATCH_DIR] [ITEMS]
#   BUILD_DIR    a Release build made with -DKARTOTEX_BENCH=ON (default build/release); this
#                script builds nothing
#   SCRATCH_DIR  where the catalogue goes (default /tmp/kartotex-search-bench); a catalogue of
#                ITEMS items made before is reused. 10,000,000 items take about 1.7 GB.
#   ITEMS        the number of items (default 10000000), in 100 records
#
# Every figure is the best of 3 runs on a warm cache. What is measured:
#   rare word      `search xylofon` (one name of 500,000 holds it) vs grep of the same word
#   common word    `search --count img` (the photographs IMG_nnnn.jpg: over a million) vs grep
#   two words      `search --count xylofon mp3`: the longer word looked for in the bytes, the other
#                  checked in the items that hold it; vs grep of the longer word
#   fields only    `search --count size:>1G modified:2019`: no text to look for in the bytes, so
#                  every item is split and tested; vs grep of "2019"
#   find           `find xylofon`, the plain search of one thread, for comparison
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/release}" && pwd)
scratch=${2:-/tmp/kartotex-search-bench}
items=${3:-10000000}
kartotex=$build/kartotex
make_catalogue=$build/bench/make_catalogue
mkdir -p "$scratch"
home=$scratch/home-$items
data=$home/data/cddata.idx

# shellcheck source=bench/timing.sh
source "$here/timing.sh"
require_programs "$build" "$kartotex" "$make_catalogue"

if [[ ! -f $home/made ]]; then
    echo "making a catalogue of $items items..." >&2
    rm -rf "$home"
    start=$(date +%s%N)
    "$make_catalogue" --items "$items" --records 100 --home "$home" >&2
    echo "  made in $(awk -v ns="$(($(date +%s%N) - start))" 'BEGIN { printf "%.1f", ns / 1e9 }') s" >&2
    touch "$home/made"
fi
data_mb=$(($(stat -c %s "$data") / 1048576))
# Timed without the search index: one it cannot use stands in its place, so `search` reads the
# data file and builds nothing (bench/search-index-bench.sh times the search with the index).
printf 'no index' >"$home/data/kartotex-index.db"

nothing() { :; }
search() { "$kartotex" --home "$home" search "$@" >/dev/null || true; }
find_all() { "$kartotex" --home "$home" find "$1" >/dev/null || true; }
grep_data() { LC_ALL=C grep -c -i -F "$1" "$data" >/dev/null || true; }
count() { "$kartotex" --home "$home" search --count "$@" || true; }

echo "rare word..." >&2
hits=$(count xylofon)
row "search xylofon ($hits hits) in $data_mb MB vs grep -c -i -F" \
    "$(best_of_3 nothing search xylofon)" "$(best_of_3 nothing grep_data xylofon)" 0.5 "≤ 0.5×"
echo "common word..." >&2
hits=$(count img)
row "search --count img ($hits hits) vs grep -c -i -F" \
    "$(best_of_3 nothing search --count img)" "$(best_of_3 nothing grep_data img)" 0.5 "≤ 0.5×"
echo "two words..." >&2
hits=$(count xylofon mp3)
row "search --count xylofon mp3 ($hits hits) vs grep -c -i -F xylofon" \
    "$(best_of_3 nothing search --count xylofon mp3)" "$(best_of_3 nothing grep_data xylofon)" 0.5 \
    "≤ 0.5×"
echo "fields only..." >&2
hits=$(count "size:>1G" modified:2019)
row "search --count size:>1G modified:2019 ($hits hits) vs grep -c -i -F 2019" \
    "$(best_of_3 nothing search --count "size:>1G" modified:2019)" \
    "$(best_of_3 nothing grep_data 2019)" 0.5 "≤ 0.5×"
echo "find..." >&2
row "find xylofon (one thread) vs grep -c -i -F" \
    "$(best_of_3 nothing find_all xylofon)" "$(best_of_3 nothing grep_data xylofon)" 0.5 "≤ 0.5×"

echo
echo "Kartotex $(git -C "$here" describe --always --dirty 2>/dev/null || echo '?'), $(nproc) cores," \
    "$(date -u '+%Y-%m-%d %H:%M UTC'), $items items in 100 records, $data_mb MB of data," \
    "load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "Times in seconds."
echo
echo "| operation | ours | tool | ratio | target | result |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
