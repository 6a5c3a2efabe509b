#!/usr/bin/env bash
# Times the fingerprints of files' contents (kartotex fingerprint) beside xxhsum -H128 over the
# same files in the same run, with the files in the page cache (warm) and with the cache dropped
# before each run (cold, when /proc/sys/vm/drop_caches can be written; else said so). The
# medium is shaped like a user's: a few large videos, photos of a few MiB, many small documents.
#
# Usage: bench/fingerprint-bench.sh [BUILD_DIR]   (a Release build; default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/timing.sh
source bench/timing.sh

build=${1:-build/release}
kartotex=$build/kartotex
require_programs "$build" "$kartotex"
if ! command -v xxhsum >/dev/null; then
    echo "xxhsum is missing: install the Debian package xxhash" >&2
    exit 2
fi
work=${KARTOTEX_BENCH_DIR:-/tmp/kartotex-fingerprint-bench}
medium=$work/medium
home=$work/home

# 4 videos of 400 MiB, 300 photos of 2 to 8 MiB, 3,000 documents of 4 to 200 KiB: about 3.3 GiB.
if [[ ! -f $work/made ]]; then
    echo "making the medium..." >&2
    rm -rf "$work"
    mkdir -p "$medium/Video" "$medium/Fotky/2019" "$medium/Fotky/2020" "$medium/Dokumenty"
    for i in 1 2 3 4; do
        head -c $((400 << 20)) /dev/urandom >"$medium/Video/film $i.mkv"
    done
    for i in $(seq 1 300); do
        head -c $(((2 + i % 7) << 20)) /dev/urandom >"$medium/Fotky/$((2019 + i % 2))/IMG_$i.jpg"
    done
    for i in $(seq 1 3000); do
        head -c $(((4 + (i * 37) % 197) << 10)) /dev/urandom >"$medium/Dokumenty/dopis $i.odt"
    done
    touch "$work/made"
fi

can_drop=""
if (sync && echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; then
    can_drop=1
fi
drop_caches() {
    sync
    echo 3 >/proc/sys/vm/drop_caches
}

# A record of the medium without fingerprints, so that `fingerprint` reads every file.
fresh_record() {
    rm -rf "$home"
    mkdir -p "$home"
    printf '#Vše\r\n*\r\n' | iconv -f UTF-8 -t CP1250 >"$home/schemes.idx"
    "$kartotex" --home "$home" scan "$medium" --filter Vše --name M --save >/dev/null
}
fresh_record_cold() {
    fresh_record
    drop_caches
}
warm_files() {
    find "$medium" -type f -print0 | xargs -0 cat >/dev/null
}
cold_files() {
    drop_caches
}
ours() {
    "$kartotex" --home "$home" fingerprint M "$medium" 2>/dev/null
}
tool() {
    find "$medium" -type f -print0 | xargs -0 xxhsum -H128 >/dev/null
}

bytes=$(du -sb "$medium" | cut -f1)
echo "load before: $(uptime)" >&2
warm_files
ours_warm=$(best_of_3 fresh_record ours)
tool_warm=$(best_of_3 warm_files tool)
# 0.9× xxhsum's speed is 1/0.9 = 1.11× its time.
row "fingerprints of $((bytes >> 20)) MiB, warm cache" "$ours_warm" "$tool_warm" 1.11 \
    "≥ 0.9× xxhsum's speed"
if [[ -n $can_drop ]]; then
    ours_cold=$(best_of_3 fresh_record_cold ours)
    tool_cold=$(best_of_3 cold_files tool)
    row "fingerprints of $((bytes >> 20)) MiB, cold cache" "$ours_cold" "$tool_cold" 1.11 \
        "≥ 0.9× xxhsum's speed"
else
    echo "the page cache cannot be dropped here (/proc/sys/vm/drop_caches): no cold figures" >&2
fi
echo "load after: $(uptime)" >&2
printf '%s\n' "${rows[@]}"
