#!/usr/bin/env bash
# Times a scan that reads the tags of every audio format against the same scan without tags, on a
# music tree of real tagged files (copies of the fixtures of tests/fixtures/media: MP3 with
# ID3v2, FLAC, Ogg Vorbis, M4A), and beside them find(1) walking the same tree, in one run. The
# load of the machine is noted before and after, as the ratios are only as steady as it is.
#
#   bench/tags-bench.sh [BUILD_DIR] [SCRATCH] [FOLDERS]
#
# Target: `scan --tags all` at most 1.5× `scan --tags none`.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/release}" && pwd)
scratch=${2:-/tmp/kartotex-tags-bench}
folders=${3:-400} # albums of 24 files: 9,600 songs by default
kartotex=$build/kartotex
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/xdg-data

# best_of_3, row and rows: bench/timing.sh.
source "$here/timing.sh"
require_programs "$build" "$kartotex"

media=$here/../tests/fixtures/media
tree=$scratch/music-$folders
if [[ ! -e $tree.done ]]; then
    echo "making $folders albums of copies of the fixtures..." >&2
    rm -rf "$tree"
    for ((album = 0; album < folders; album++)); do
        folder="$tree/Interpret $((album / 10))/Album $album"
        mkdir -p "$folder"
        for ((track = 0; track < 6; track++)); do
            for song in song-id3v2.mp3 song.flac song.ogg song.m4a; do
                cp "$media/$song" "$folder/$(printf '%02d' "$track") Skladba.${song##*.}"
            done
        done
    done
    touch "$tree.done"
fi

home=$scratch/home
rm -rf "$home"
mkdir -p "$home"
printf '#V\x9ae\r\n*\r\n' >"$home/schemes.idx"

scan() { "$kartotex" --home "$home" scan "$tree" --filter Vše --tags "$1" >/dev/null; }
find_tree() { find "$tree" -printf '%s %T@\n' >/dev/null; }
# Processor seconds (user and system) of one scan, the mean of ten, which other work of a busy
# machine does not lengthen as it lengthens the time that passes. Ten runs, as one is shorter than
# the 10 ms the counters count in.
scan_cpu() {
    /usr/bin/time -f '%U %S' -o "$scratch/cpu" bash -c \
        'for run in 1 2 3 4 5 6 7 8 9 10; do "$@" >/dev/null; done' scan_cpu \
        "$kartotex" --home "$home" scan "$tree" --filter Vše --tags "$1"
    awk '{ printf "%.4f", ($1 + $2) / 10 }' "$scratch/cpu"
}
nothing() { :; }

# Every song is read at least once before timing, so all runs meet a warm cache.
scan all
load_before=$(uptime)
none_seconds=$(best_of_3 nothing scan none)
mp3_seconds=$(best_of_3 nothing scan mp3)
all_seconds=$(best_of_3 nothing scan all)
find_seconds=$(best_of_3 nothing find_tree)
none_cpu=$(scan_cpu none)
all_cpu=$(scan_cpu all)
load_after=$(uptime)

row "scan --tags all vs --tags none" "$all_seconds" "$none_seconds" 1.5 "≤ 1.5×"
row "scan --tags all vs --tags none, processor time" "$all_cpu" "$none_cpu" 1.5 "≤ 1.5×"
row "scan --tags mp3 vs --tags none" "$mp3_seconds" "$none_seconds" 1.5 "(the MP3 choice)"
row "scan --tags none vs find" "$none_seconds" "$find_seconds" 1.3 "(the walk alone)"

echo
echo "Kartotex $(git -C "$here" describe --always --dirty 2>/dev/null || echo '?'), $(nproc) cores," \
    "$(date -u '+%Y-%m-%d %H:%M UTC'); $((folders * 24)) songs"
echo "load before: $load_before"
echo "load after:  $load_after"
echo
echo "Times in seconds, best of 3, warm cache."
echo
echo "| operation | ours | tool | ratio | target | result |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
