#!/usr/bin/env bash
# Times the search index on a generated real-shaped catalogue (bench/make_catalogue: by default
# 10,000,000 items in 100 records), side by side in the same run with
# `LC_ALL=C grep -c -i -F WORD data/cddata.idx`, and prints a table against the speed targets.
#
# Usage: bench/search-index-bench.sh [BUILD_DIR] [SCRATCH_DIR] [ITEMS]
#   BUILD_DIR    a Release build made with -DKARTOTEX_BENCH=ON (default build/release); this
#                script builds nothing
#   SCRATCH_DIR  where the catalogues go (default /tmp/kartotex-search-bench, shared with
#                run-search-benchmarks.sh, whose catalogue is reused)
#   ITEMS        the number of items (default 10000000), in 100 records
#
# Every figure is the best of 3 runs on a warm cache. What is measured:
#   build          `kartotex index --rebuild` of the whole catalogue, and the index's size against
#                  the data file's
#   rare word      the whole `kartotex search xylofon` process with a current index vs grep
#   common word    `search --count noc` (a word in more than 200,000 names) vs grep
#   commoner word  `search --count img` (over a million names): more candidates than are worth
#                  checking one by one, so the data file is read in order instead; vs grep
#   start          `kartotex --version`, the whole process doing nothing: what every search pays
#   new record     `kartotex index` after a record of 1,000,000 items was added at the end (the
#                  catalogue is put back afterwards), and the index's size with it
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/release}" && pwd)
scratch=${2:-/tmp/kartotex-search-bench}
items=${3:-10000000}
kartotex=$build/kartotex
make_catalogue=$build/bench/make_catalogue
mkdir -p "$scratch"
home=$scratch/home-$items
added=$scratch/home-added-1000000
data=$home/data/cddata.idx
list=$home/data/cdlist.idx
index=$home/data/kartotex-index.db

# shellcheck source=bench/timing.sh
source "$here/timing.sh"
require_programs "$build" "$kartotex" "$make_catalogue"

make_catalogues "$make_catalogue" "$home:$items:100" "$added:1000000:1"
seconds_since() { awk -v ns="$(($(date +%s%N) - $1))" 'BEGIN { printf "%.3f", ns / 1e9 }'; }
data_bytes=$(stat -c %s "$data")

echo "building the index..." >&2
cat "$data" >/dev/null
start=$(date +%s%N)
"$kartotex" --home "$home" index --rebuild >/dev/null
row "index --rebuild of $items items (s)" "$(seconds_since "$start")" - 1e9 "reported"
index_bytes=$(stat -c %s "$index")
row "index size / data file size ($((index_bytes / 1048576)) MB / $((data_bytes / 1048576)) MB)" \
    "$index_bytes" "$data_bytes" 1 "≤ 1×"

nothing() { :; }
search() { "$kartotex" --home "$home" search "$@" >/dev/null || true; }
grep_data() { LC_ALL=C grep -c -i -F "$1" "$data" >/dev/null || true; }
count() { "$kartotex" --home "$home" search --count "$@" || true; }

echo "rare word..." >&2
hits=$(count xylofon)
ours=$(best_of_3 nothing search xylofon)
tool=$(best_of_3 nothing grep_data xylofon)
row "search xylofon ($hits hits), whole process, current index (s)" "$ours" - 0.05 "≤ 0.05 s"
row "the same vs grep -c -i -F (at least 50× faster)" "$ours" "$tool" 0.02 "≤ 0.02×"
echo "common word..." >&2
hits=$(count noc)
row "search --count noc ($hits hits) vs grep -c -i -F" \
    "$(best_of_3 nothing search --count noc)" "$(best_of_3 nothing grep_data noc)" 0.5 "≤ 0.5×"
hits=$(count img)
row "search --count img ($hits hits, read in order) vs grep -c -i -F" \
    "$(best_of_3 nothing search --count img)" "$(best_of_3 nothing grep_data img)" 0.5 "≤ 0.5×"
echo "process start..." >&2
start_only() { "$kartotex" --version >/dev/null; }
row "kartotex --version, whole process (s)" "$(best_of_3 nothing start_only)" - 1e9 "reported"

echo "a new record of 1,000,000 items..." >&2
cp "$list" "$scratch/cdlist.kept"
added_bytes=$(stat -c %s "$added/data/cddata.idx")
added_items=$(sed -n 4p "$added/data/cdlist.idx" | tr -d ' \r')
cat "$added/data/cddata.idx" >>"$data"
printf 'Nový záznam\r\n %s \r\n %s \r\n %s \r\n' "$((data_bytes + 1))" "$added_bytes" "$added_items" |
    iconv -f UTF-8 -t CP1250 >>"$list"
start=$(date +%s%N)
"$kartotex" --home "$home" index >/dev/null
row "index brought up to date after a new record of $added_items items (s)" \
    "$(seconds_since "$start")" - 1e9 "reported"
row "index size / data file size with it" "$(stat -c %s "$index")" "$(stat -c %s "$data")" 1 "≤ 1×"
truncate -s "$data_bytes" "$data"
mv "$scratch/cdlist.kept" "$list"
"$kartotex" --home "$home" index >/dev/null

echo
echo "Kartotex $(git -C "$here" describe --always --dirty 2>/dev/null || echo '?'), $(nproc) cores," \
    "$(date -u '+%Y-%m-%d %H:%M UTC'), $items items in 100 records, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| operation | ours | tool | ratio | target | result |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
