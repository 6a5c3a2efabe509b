#!/usr/bin/env bash
# Installs the dependencies, builds Kartotex and runs every test: once in a debug build and once
# under AddressSanitizer and UndefinedBehaviorSanitizer. Window tests run on Qt's offscreen
# platform, so no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-dependencies.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
for variant in debug sanitize; do
    options=(-DCMAKE_BUILD_TYPE=Debug)
    [ "$variant" = sanitize ] && options+=(-DKARTOTEX_SANITIZE=ON)
    cmake -S . -B "build/$variant" -G Ninja "${options[@]}" >/dev/null
    cmake --build "build/$variant" -j "$jobs"
    echo "== tests ($variant build) =="
    ctest --test-dir "build/$variant" --output-on-failure -j "$jobs"
done
