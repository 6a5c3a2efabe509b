#!/usr/bin/env bash
# Times Kartotex as a user runs it, on generated real-shaped data, each operation side by side
# with the standard tool doing the same work in the same run, and prints a table of the ratios
# against the speed targets.
#
# Usage: bench/run-user-benchmarks.sh [BUILD_DIR] [SCRATCH_DIR]
#   BUILD_DIR    a Release build made with -DKARTOTEX_BENCH=ON (default build/release); this
#                script builds nothing
#   SCRATCH_DIR  where the trees, catalogues and copies go (default /tmp/kartotex-bench). The
#                trees of 208,000 and 1,000,000 entries (bench/make-tree.py, sparse files) are
#                reused when present; everything else is made afresh. About 1 GB must be free.
#
# Every figure is the best of 3 runs on a warm cache (a run longer than a minute is not
# repeated). What is measured:
#   scan vs find            `kartotex scan TREE --filter Vše` (every file) vs `find TREE -printf`
#   scan memory             peak resident memory of that scan (/usr/bin/time %M) per entry
#   save of a new record    `scan --save` minus `scan` of the 1M tree (best of 5 each, run in turn),
#                           vs cp + sync of the data file
#   show, show --json       vs one byte pass (tr | wc) over the record's block, cut out with dd
#   export                  each format of the 1M record vs show --json
#   find                    `kartotex find TEXT` over all records vs `grep -c -i -F TEXT` of the
#                           data file, for a text with few hits and one with many
#   window                  bench/window_bench: start to the chosen 1M record painted, closing,
#                           peak memory vs the block; the search of that record with no hit;
#                           every stored item in the results list of the find window, how long
#                           the window waits meanwhile, and its sorts
#   index window            bench/index_bench: building the 1M record's index, sorting it by each
#                           column both ways, a search step without a hit, the longest stall
#   save in place           no command changes a stored record, so store_bench's save in place of
#                           a loaded record in a ~200 MB catalogue (mean of 3, vs its copy + fsync
#                           of the data file), and its save of a new 1M record alone (the
#                           difference scan --save − scan above is only as steady as the two scans)
#   update                  `kartotex update` of the 1M record from its unchanged tree, and with
#                           10 % of its files moved, vs scan --save of the same tree
#   list                    `kartotex list` of 100,000 records, some named "(...)", and its growth
#                           from 50,000
# Settings and data of the window go to SCRATCH_DIR (XDG_CONFIG_HOME, XDG_DATA_HOME), never to
# the user's own.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/release}" && pwd)
scratch=${2:-/tmp/kartotex-bench}
kartotex=$build/kartotex
store_bench=$build/bench/store_bench
window_bench=$build/bench/window_bench
index_bench=$build/bench/index_bench
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/xdg-data TMPDIR=$scratch
export QT_QPA_PLATFORM=offscreen

free_kb=$(df --output=avail -k "$scratch" | tail -1)
if ((free_kb < 1024 * 1024)); then
    echo "less than 1 GB free under $scratch" >&2
    exit 1
fi

filter=Vše          # schemes.idx below: one filter keeping every file
big_name="Záloha 1M" # the record of the 1M tree
small_name="1 Malý"  # a small record the chooser lists first, so the window starts with it

# ---- helpers -------------------------------------------------------------------------------

# best_of_3, row and rows: bench/timing.sh.
source "$here/timing.sh"
require_programs "$build" "$kartotex" "$store_bench" "$window_bench" "$index_bench"

# A data home holding only the scan filter.
new_home() {
    rm -rf "$1"
    mkdir -p "$1"
    printf '#V\x9ae\r\n*\r\n' >"$1/schemes.idx"
}

make_tree() { # NAME COUNT SEED
    if [[ ! -e $scratch/$1.done ]]; then
        echo "generating $1 ($2 entries)..." >&2
        rm -rf "${scratch:?}/$1"
        python3 "$here/make-tree.py" "$scratch/$1" "$2" "$3"
        touch "$scratch/$1.done"
    fi
}

# "POSITION LENGTH COUNT" of the record NAME in the list file of HOME.
list_entry() { # HOME NAME
    python3 - "$1/data/cdlist.idx" "$2" <<'EOF'
import sys
lines = open(sys.argv[1], "rb").read().decode("cp1250").split("\r\n")
for i in range(0, len(lines) - 3, 4):
    if lines[i].lower() == sys.argv[2].lower():
        print(lines[i + 1].strip(), lines[i + 2].strip(), lines[i + 3].strip())
        sys.exit(0)
sys.exit("no record " + sys.argv[2])
EOF
}

# A catalogue of COUNT records whose blocks are empty, named as users name them: some after a
# number, most with a number after a word, one in a hundred in parentheses.
make_list_home() { # HOME COUNT
    new_home "$1"
    mkdir -p "$1/data"
    : >"$1/data/cddata.idx"
    python3 - "$1/data/cdlist.idx" "$2" <<'EOF'
import random, sys
rng = random.Random(100000)
words = ["Hudba", "Filmy", "Záloha", "Fotky", "Čtení", "Účty", "Šumava", "Dovolená", "Hry"]
out = []
for i in range(int(sys.argv[2])):
    word = rng.choice(words)
    kind = rng.random()
    if kind < 0.01:
        name = "(%s %d)" % (word, i)
    elif kind < 0.31:
        name = "%d %s" % (rng.randint(1, 5000), word)
    else:
        name = "%s %d" % (word, i)
    out.append("%s\r\n1\r\n0\r\n0\r\n" % name)
open(sys.argv[1], "wb").write("".join(out).encode("cp1250"))
EOF
}

nothing() { :; }

# ---- data ----------------------------------------------------------------------------------

make_tree tree-208k 208000 208
make_tree tree-1m 1000000 1000
make_tree tree-small 300 7
echo "warming the cache..." >&2
for tree in tree-208k tree-1m; do
    find "$scratch/$tree" -printf '%s %T@\n' >/dev/null
done

scan_home=$scratch/home-scan
new_home "$scan_home"

# ---- scan vs find, scan memory -------------------------------------------------------------

scan_tree() {
    /usr/bin/time -f %M -o "$scratch/scan.rss" \
        "$kartotex" --home "$scan_home" scan "$1" --filter "$filter" >/dev/null
}
find_tree() { find "$1" -printf '%s %T@\n' >/dev/null; }

declare -A scan_seconds
for tree in tree-208k tree-1m; do
    echo "scan vs find, $tree..." >&2
    scan_seconds[$tree]=$(best_of_3 nothing scan_tree "$scratch/$tree")
    find_seconds=$(best_of_3 nothing find_tree "$scratch/$tree")
    row "scan $tree > /dev/null vs find" "${scan_seconds[$tree]}" "$find_seconds" 1.3 "≤ 1.3×"
    entries=$(find "$scratch/$tree" -mindepth 1 | wc -l)
    per_entry=$(awk -v kb="$(cat "$scratch/scan.rss")" -v n="$entries" \
        'BEGIN { printf "%.0f", kb * 1024 / n }')
    row "scan $tree max RSS per entry (bytes)" "$per_entry" - 300 "≤ 300"
done

# ---- saving a new record -------------------------------------------------------------------

save_home=$scratch/home-1m
fresh_save_home() { new_home "$save_home"; }
scan_save() {
    "$kartotex" --home "$save_home" scan "$scratch/tree-1m" --filter "$filter" \
        --name "$big_name" --save >/dev/null
}
no_copy() {
    rm -f "$scratch/copy.idx"
    sync
}
copy_sync() {
    cp "$save_home/data/cddata.idx" "$scratch/copy.idx"
    sync
}
# The plain scan is timed again right before each scan --save, so the two times the
# difference is taken of come from the same minutes of a machine whose speed drifts.
scan_1m() { "$kartotex" --home "$scan_home" scan "$scratch/tree-1m" --filter "$filter" >/dev/null; }
# seconds COMMAND...: how long one run of COMMAND takes.
seconds() {
    local start
    start=$(date +%s%N)
    "$@"
    awk -v ns="$(($(date +%s%N) - start))" 'BEGIN { printf "%.3f", ns / 1e9 }'
}
echo "scan --save of tree-1m, each after a plain scan..." >&2
best_scan="" best_scan_save=""
for _ in 1 2 3 4 5; do
    scan_once=$(seconds scan_1m)
    fresh_save_home
    scan_save_once=$(seconds scan_save)
    best_scan=$(awk -v a="$scan_once" -v b="${best_scan:-$scan_once}" 'BEGIN { print (a < b) ? a : b }')
    best_scan_save=$(awk -v a="$scan_save_once" -v b="${best_scan_save:-$scan_save_once}" \
        'BEGIN { print (a < b) ? a : b }')
done
save_seconds=$(awk -v a="$best_scan_save" -v b="$best_scan" 'BEGIN { printf "%.3f", a - b }')
copy_seconds=$(best_of_3 no_copy copy_sync)
rm -f "$scratch/copy.idx"
data_mb=$(($(stat -c %s "$save_home/data/cddata.idx") / 1000000))
row "save of a new ${data_mb} MB record (scan --save − scan) vs cp + sync" \
    "$save_seconds" "$copy_seconds" 1.5 "≤ 1.5×"

# ---- update from the medium ----------------------------------------------------------------

update_1m() { "$kartotex" --home "$save_home" update "$big_name" "$scratch/tree-1m" >/dev/null 2>&1; }
echo "update of the 1M record from its unchanged tree..." >&2
update_seconds=$(best_of_3 nothing update_1m)
row "update of the 1M record, tree unchanged, vs scan --save" "$update_seconds" \
    "$best_scan_save" 1.5 "≤ 1.5×"
# Every tenth file goes to a folder of its own under the root, or comes back: each update then
# meets 10 % of the files moved since the record was stored.
move_tenth() {
    python3 - "$scratch/tree-1m" "$1" <<'PYTHON'
import os, sys
root, direction = sys.argv[1], sys.argv[2]
aside = os.path.join(root, "_přesunuto")
if direction == "away":
    os.makedirs(aside, exist_ok=True)
    moved = open(os.path.join(root, "..", "moved.txt"), "w")
    count = 0
    for folder, folders, files in os.walk(root):
        if folder == aside:
            continue
        for name in files:
            count += 1
            target = os.path.join(aside, name)
            if count % 10 == 0 and not os.path.exists(target):
                os.rename(os.path.join(folder, name), target)
                moved.write(os.path.join(folder, name) + "\n")
else:
    for line in open(os.path.join(root, "..", "moved.txt")):
        origin = line.rstrip("\n")
        os.rename(os.path.join(aside, os.path.basename(origin)), origin)
    os.rmdir(aside)
PYTHON
}
echo "update of the 1M record with 10 % of its files moved..." >&2
best_moved=""
for direction in away back away; do
    move_tenth "$direction"
    once=$(seconds update_1m)
    best_moved=$(awk -v a="$once" -v b="${best_moved:-$once}" 'BEGIN { print (a < b) ? a : b }')
done
move_tenth back
update_1m
row "update of the 1M record, 10 % of files moved, vs scan --save" "$best_moved" \
    "$best_scan_save" 2 "≤ 2×"
"$kartotex" --home "$save_home" scan "$scratch/tree-small" --filter "$filter" \
    --name "$small_name" --save >/dev/null

# ---- show ----------------------------------------------------------------------------------

read -r position length items < <(list_entry "$save_home" "$big_name")
block=$scratch/block.idx
dd if="$save_home/data/cddata.idx" of="$block" bs=4M iflag=skip_bytes,count_bytes \
    skip=$((position - 1)) count="$length" status=none
byte_pass() { tr -cd '\n' <"$block" | wc -c >/dev/null; }
show_record() { "$kartotex" --home "$save_home" show "$big_name" "$@" >/dev/null; }
echo "show of $items items, a block of $length bytes..." >&2
byte_pass_seconds=$(best_of_3 nothing byte_pass)
row "show (${items} items) > /dev/null vs byte pass" "$(best_of_3 nothing show_record)" \
    "$byte_pass_seconds" 4 "≤ 4×"
show_json_seconds=$(best_of_3 nothing show_record --json)
row "show --json > /dev/null vs byte pass" "$show_json_seconds" "$byte_pass_seconds" 8 "≤ 8×"
export_record() { "$kartotex" --home "$save_home" export "$big_name" --format "$1" >/dev/null; }
for format in csv html json; do
    row "export --format $format > /dev/null vs show --json" \
        "$(best_of_3 nothing export_record "$format")" "$show_json_seconds" 2 "≤ 2×"
done

# ---- find ----------------------------------------------------------------------------------

find_all() { "$kartotex" --home "$save_home" find "$1" >/dev/null || true; }
grep_data() { LC_ALL=C grep -c -i -F "$1" "$save_home/data/cddata.idx" >/dev/null || true; }
# A serial number few names hold, and a word a few in a hundred names hold.
for text in 987654 zahrada; do
    echo "find $text in all records..." >&2
    hits=$("$kartotex" --home "$save_home" find "$text" | wc -l)
    row "find $text (${hits} hits) in a ${data_mb} MB catalogue vs grep -c -i -F" \
        "$(best_of_3 nothing find_all "$text")" "$(best_of_3 nothing grep_data "$text")" 1.5 "≤ 1.5×"
done

# ---- window --------------------------------------------------------------------------------

echo "window..." >&2
declare -A best
for _ in 1 2 3; do
    while IFS='=' read -r key value; do
        if [[ -z ${best[$key]:-} ]] || awk -v a="$value" -v b="${best[$key]}" \
            'BEGIN { exit !(a < b) }'; then
            best[$key]=$value
        fi
    done < <(timeout 900 "$window_bench" --home "$save_home" "$big_name" \
        2>"$scratch/window_bench.log")
done
if [[ -z ${best[close_seconds]:-} ]]; then
    echo "window_bench failed:" >&2
    cat "$scratch/window_bench.log" >&2
    exit 1
fi
row "window: start to the 1M record shown vs byte pass" "${best[start_seconds]}" \
    "$byte_pass_seconds" 4 "≤ 4×"
row "window: choosing it to shown vs byte pass" "${best[choose_seconds]}" \
    "$byte_pass_seconds" 4 "≤ 4×"
row "window: closing (s)" "${best[close_seconds]}" - 0.2 "≤ 0.2 s"
row "window: peak memory of the record vs its block (bytes)" "${best[peak_bytes]}" \
    "${best[block_bytes]}" 2 "≤ 2×"
row "window: search of the 1M record, no hit, Czech text (s)" "${best[find_seconds]}" - 1 "≤ 1 s"
row "window: search of the 1M record, no hit, ASCII text (s)" "${best[find_ascii_seconds]}" - 1 \
    "≤ 1 s"
row "window: results list of every stored item, ${best[results_hits]} hits (s)" \
    "${best[results_seconds]}" - 5 "≤ 5 s"
row "window: longest wait of the window while the list fills (s)" \
    "${best[results_stall_seconds]}" - 0.25 "≤ 0.25 s"
row "window: slowest sort of the results list by a column (s)" "${best[results_sort_seconds]}" - 5 \
    "≤ 5 s"

# ---- index window --------------------------------------------------------------------------

echo "index window..." >&2
declare -A index
while IFS='=' read -r key value; do
    index[$key]=$value
done < <(timeout 900 "$index_bench" --home "$save_home" "$big_name" 2>"$scratch/index_bench.log")
if [[ -z ${index[longest_stall_seconds]:-} ]]; then
    echo "index_bench failed:" >&2
    cat "$scratch/index_bench.log" >&2
    exit 1
fi
row "index: building the 1M record's index (s)" "${index[build_seconds]}" - 1 "≤ 1 s"
for column in name target size type; do
    for order in descending ascending; do
        row "index: sorting by $column, $order (s)" \
            "${index[sort_${column}_${order}_seconds]}" - 10 "≤ 10 s, under the progress window"
    done
done
row "index: longest the window did not answer while building and sorting (s)" \
    "${index[longest_stall_seconds]}" - 0.25 "≤ 0.25 s"
row "index: a search step through every entry without a hit (s)" \
    "${index[search_miss_seconds]}" - 1 "≤ 1 s"

# ---- save in place -------------------------------------------------------------------------

echo "save in place and the save of a new record (store_bench)..." >&2
"$store_bench" --benchmark_filter='^BM_(SaveInPlace|StoreNewRecord/1000000)' \
    --benchmark_format=json >"$scratch/store_bench.json"
store_figures() { # BENCHMARK_PREFIX: "SECONDS COPY_SECONDS MB"
    python3 - "$scratch/store_bench.json" "$1" <<'EOF'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
run = next(b for b in runs if b["name"].startswith(sys.argv[2]))
print("%.3f %.3f %.0f" % (run["real_time"] / 1000, run["plain_copy_ms"] / 1000,
                          run.get("catalogue_MB", run.get("block_MB"))))
EOF
}
read -r in_place_seconds in_place_copy catalogue_mb < <(store_figures BM_SaveInPlace)
row "save in place in a ${catalogue_mb} MB catalogue (store_bench) vs copy + fsync" \
    "$in_place_seconds" "$in_place_copy" 1.5 "≤ 1.5×"
read -r new_seconds new_copy block_mb < <(store_figures BM_StoreNewRecord)
row "save of a new ${block_mb} MB record, the save alone (store_bench) vs copy + fsync" \
    "$new_seconds" "$new_copy" 1.5 "≤ 1.5×"

# ---- list ----------------------------------------------------------------------------------

declare -A list_seconds
list_records() { "$kartotex" --home "$scratch/home-list-$1" list >/dev/null; }
for count in 50000 100000; do
    echo "list of $count records..." >&2
    make_list_home "$scratch/home-list-$count" "$count"
    listed=$("$kartotex" --home "$scratch/home-list-$count" list | wc -l)
    if ((listed != count)); then
        echo "list printed $listed names of $count" >&2
        exit 1
    fi
    list_seconds[$count]=$(best_of_3 nothing list_records "$count")
done
row "list of 100,000 records, some named \"(…)\" (s)" "${list_seconds[100000]}" - 1 "≤ 1 s"
row "list growth from 50,000 to 100,000 records" "${list_seconds[100000]}" \
    "${list_seconds[50000]}" 2.5 "≤ 2.5× (n log n)"

# ---- table ---------------------------------------------------------------------------------

echo
echo "Kartotex $(git -C "$here" describe --always --dirty 2>/dev/null || echo '?'), $(nproc) cores," \
    "$(date -u '+%Y-%m-%d %H:%M UTC')"
echo
echo "Times in seconds, memory in bytes."
echo
echo "| operation | ours | tool | ratio | target | result |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
