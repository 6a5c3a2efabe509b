#!/usr/bin/env bash
# Times the space commands on a generated real-shaped record of 1,000,000 items: `kartotex du`
# beside `kartotex show` of the same record in the same run (both load it and print a line a
# node or a folder), and the treemap window (bench/space_bench): opening it, each zoom, and a
# repaint under the moving pointer.
#
# Usage: bench/space-bench.sh [BUILD_DIR] [SCRATCH_DIR]
#   BUILD_DIR    a Release build made with -DKARTOTEX_BENCH=ON (default build/release)
#   SCRATCH_DIR  where the catalogue goes (default /tmp/kartotex-space-bench)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/release}" && pwd)
scratch=${2:-/tmp/kartotex-space-bench}
kartotex=$build/kartotex
make_catalogue=$build/bench/make_catalogue
space_bench=$build/bench/space_bench
home=$scratch/home-1000000
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/xdg-data
export QT_QPA_PLATFORM=offscreen

# shellcheck source=bench/timing.sh
source "$here/timing.sh"
require_programs "$build" "$kartotex" "$make_catalogue" "$space_bench"

mkdir -p "$scratch"
make_catalogues "$make_catalogue" "$home:1000000:1"
name=$("$kartotex" --home "$home" list | head -1)
warm() { cat "$home/data/cddata.idx" >/dev/null; }
show() { "$kartotex" --home "$home" show "$name" >/dev/null; }
du_all() { "$kartotex" --home "$home" du "$name" >/dev/null; }
du_bytes() { "$kartotex" --home "$home" du "$name" --depth 2 --bytes >/dev/null; }
show_seconds=$(best_of_3 warm show)
du_seconds=$(best_of_3 warm du_all)
du_depth_seconds=$(best_of_3 warm du_bytes)
folders=$("$kartotex" --home "$home" du "$name" | wc -l)

declare -A best
for _ in 1 2 3; do
    while IFS='=' read -r key value; do
        if [[ -z ${best[$key]:-} ]] || awk -v a="$value" -v b="${best[$key]}" \
            'BEGIN { exit !(a < b) }'; then
            best[$key]=$value
        fi
    done < <(timeout 600 "$space_bench" --home "$home" "$name" 2>"$scratch/space_bench.log")
done
if [[ -z ${best[open_seconds]:-} ]]; then
    echo "space_bench failed:" >&2
    cat "$scratch/space_bench.log" >&2
    exit 1
fi

row "du of the ${best[items]}-item record, $folders folders, vs show > /dev/null" \
    "$du_seconds" "$show_seconds" 2 "≤ 2×"
row "du --depth 2 --bytes, vs show > /dev/null" "$du_depth_seconds" "$show_seconds" 2 "≤ 2×"
row "treemap opened and painted, ${best[tiles]} tiles (s)" "${best[open_seconds]}" - 0.3 "≤ 0.3 s"
for level in 1 2 3; do
    if [[ -n ${best[zoom_${level}_seconds]:-} ]]; then
        row "zoom $level level(s) down, laid out and painted (s)" "${best[zoom_${level}_seconds]}" \
            - 0.1 "≤ 0.1 s"
    fi
done
row "repaint under the moving pointer, longest of 200 (ms)" "${best[hover_repaint_max_ms]}" - 16 \
    "≤ 16 ms"

echo
echo "Kartotex $(git -C "$here" describe --always --dirty 2>/dev/null || echo '?'), $(nproc) cores," \
    "$(date -u '+%Y-%m-%d %H:%M UTC'); load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| operation | ours | tool | ratio | target | result |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
