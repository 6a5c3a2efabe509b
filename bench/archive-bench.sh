#!/usr/bin/env bash
# Times the listing of archives as folders, side by side with bsdtar (libarchive-tools) doing
# the same listing in the same run, and prints a table of the ratios against the targets.
#
# Usage: bench/archive-bench.sh [BUILD_DIR] [SCRATCH_DIR]
#   BUILD_DIR    a Release build (default build/release); this script builds nothing
#   SCRATCH_DIR  where the archives and the data home go (default /tmp/kartotex-archive-bench)
#
# What is measured (best of 3 runs on a warm cache; the listing both as elapsed time and as
# processor time, user + system, which a busy machine's other work does not lengthen):
#   listing         `kartotex scan DIR --filter Vše --archives` of a folder holding one zip of
#                   100,000 entries (1,000 folders of 100 photos of a few bytes), which lists the
#                   zip and prints the tree of 101,000 rows, vs `bsdtar -tf` of the zip printing
#                   its 100,000 names
#   memory          peak resident memory (/usr/bin/time %M) of that scan, of the same scan of a
#                   zip of 100 entries of 100 MiB of zeros each (10 GiB unpacked) and of a folder
#                   holding no archive: flat when the bomb costs what the empty folder does
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh

build=${1:-build/release}
scratch=${2:-/tmp/kartotex-archive-bench}
kartotex=$build/kartotex
require_programs "$build" "$kartotex"
for tool in bsdtar python3 /usr/bin/time; do
    command -v "$tool" >/dev/null || {
        echo "missing $tool (bash scripts/install-dependencies.sh)" >&2
        exit 2
    }
done

mkdir -p "$scratch"/{many,bomb,none,home}
printf '#V\x9ae\r\n*\r\n' >"$scratch/home/schemes.idx"
filter=Vše
if [[ ! -f $scratch/many/photos.zip ]]; then
    echo "making a zip of 100,000 entries and a bomb of 10 GiB..." >&2
    python3 - "$scratch" <<'PYTHON'
import sys, zipfile
scratch = sys.argv[1]
with zipfile.ZipFile(scratch + "/many/photos.zip", "w", zipfile.ZIP_DEFLATED) as many:
    for folder in range(1000):
        for photo in range(100):
            many.writestr(f"fotky/{2000 + folder // 50}/akce {folder}/IMG_{photo:04}.jpg",
                          b"JPEG" * (1 + photo % 7))
zeros = b"\0" * (1 << 20)
with zipfile.ZipFile(scratch + "/bomb/bomb.zip", "w", zipfile.ZIP_DEFLATED) as bomb:
    for entry in range(100):
        with bomb.open(f"nuly/{entry}.bin", "w", force_zip64=True) as out:
            for _ in range(100):
                out.write(zeros)
PYTHON
fi

scan() { "$kartotex" --home "$scratch/home" scan "$1" --filter "$filter" --archives >/dev/null; }
scan_many() { scan "$scratch/many"; }
bsdtar_many() { bsdtar -tf "$scratch/many/photos.zip" >/dev/null; }
nothing() { :; }
peak_kb() {
    /usr/bin/time -f %M "$kartotex" --home "$scratch/home" scan "$1" --filter "$filter" \
        --archives 2>&1 >/dev/null | tail -n 1
}

# best_cpu_of_3 COMMAND...: the shortest processor time (user + system, in seconds) of three
# runs, which other work on a busy machine does not lengthen as it does the elapsed time.
best_cpu_of_3() {
    local best="" cpu
    for _ in 1 2 3; do
        /usr/bin/time -o "$scratch/cpu" -f '%U %S' "$@" >/dev/null 2>&1
        cpu=$(awk '{ printf "%.3f", $1 + $2 }' "$scratch/cpu")
        if [[ -z $best ]] || awk -v a="$cpu" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$cpu
        fi
    done
    echo "$best"
}

echo "load: $(uptime)" >&2
scan_many # the zip in the cache for both
ours=$(best_of_3 nothing scan_many)
tool=$(best_of_3 nothing bsdtar_many)
row "list a zip of 100,000 entries, elapsed (s)" "$ours" "$tool" 2 "≤ 2× bsdtar -tf"
ours=$(best_cpu_of_3 "$kartotex" --home "$scratch/home" scan "$scratch/many" --filter "$filter" \
    --archives)
tool=$(best_cpu_of_3 bsdtar -tf "$scratch/many/photos.zip")
row "list a zip of 100,000 entries, processor (s)" "$ours" "$tool" 2 "≤ 2× bsdtar -tf"

none=$(peak_kb "$scratch/none")
bomb=$(peak_kb "$scratch/bomb")
many=$(peak_kb "$scratch/many")
row "peak memory, 10 GiB bomb vs no archive (KiB)" "$bomb" "$none" 1.1 "flat: ≤ 1.1×"
row "peak memory, 100,000 entries (KiB)" "$many" - 1000000 "bounded by the entries, not the bytes"
echo "load: $(uptime)" >&2

echo
echo "| operation | Kartotex | tool | ratio | target | verdict |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
