#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each on a copy of its seed corpus in fuzz/corpus, so new inputs never land in the
# repository. Fails on the first target that crashes, leaks, times out or breaks a check; the
# input that did it is left in build/fuzz-findings.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]   each target runs SECONDS (default 15); all by default
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-15}
shift || true
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
    targets=(cd_list data_block recovery unlisted_records schemes file_types id3v1 settings_number
        medium archive audio_tags media_details)
fi
command -v clang++ >/dev/null || {
    echo "fuzz: clang++ is missing (bash scripts/install-dependencies.sh)" >&2
    exit 1
}

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DKARTOTEX_FUZZ=ON -DKARTOTEX_GUI=OFF -DKARTOTEX_TESTS=OFF -DKARTOTEX_BENCH=OFF \
    -DKARTOTEX_SANITIZE=OFF -DKARTOTEX_WERROR=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=TRUE \
    --no-warn-unused-cli >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

# The targets write their inputs into files; memory-backed files keep that off the disk. A
# crashing target leaves its files behind, so they go below the folder removed at the end.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kartotex-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/files"
export TMPDIR=$scratch/files
findings=$PWD/build/fuzz-findings
mkdir -p "$findings"

for target in "${targets[@]}"; do
    corpus=$scratch/$target
    mkdir -p "$corpus"
    cp fuzz/corpus/"$target"/* "$corpus"/
    echo "== fuzz $target: ${seconds} s =="
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=8192 -print_final_stats=1 -artifact_prefix="$findings/$target-" "$corpus" \
        2>"$scratch/$target.log"; then
        tail -n 60 "$scratch/$target.log" >&2
        echo "fuzz: $target failed; the input is in $findings" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units' "$scratch/$target.log" | sed 's/^stat::/  /'
done
