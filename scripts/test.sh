#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the layering, then builds and runs the
# tests three times: the core alone without Qt, the whole program in a debug build, and the whole
# program under AddressSanitizer and UndefinedBehaviorSanitizer; last, each fuzz target runs for a
# short time on its seed corpus. Window tests run on Qt's offscreen platform, so no display is
# needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-dependencies.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

step() { echo "== $* =="; }

step "format"
bash scripts/check-format.sh
step "layering"
bash scripts/check-layering.sh

# Options are given in full each time, so a setting left in a build folder's cache never
# carries over (warnings stay errors here).
build_and_test() {
    local folder=$1
    shift
    cmake -S . -B "build/$folder" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKARTOTEX_WERROR=ON "$@" \
        >/dev/null
    cmake --build "build/$folder" -j "$jobs"
    ctest --test-dir "build/$folder" --output-on-failure -j "$jobs"
}

# Qt is installed, so finding it is forbidden outright: the core and its tests must not need it.
# The benchmarks use only the core; they are built here so they keep compiling.
step "core without Qt"
build_and_test core --no-warn-unused-cli -DKARTOTEX_GUI=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=TRUE \
    -DKARTOTEX_BENCH=ON -DKARTOTEX_SANITIZE=OFF
step "debug build"
build_and_test debug -DKARTOTEX_GUI=ON -DKARTOTEX_BENCH=OFF -DKARTOTEX_SANITIZE=OFF
step "sanitizer build"
build_and_test sanitize -DKARTOTEX_GUI=ON -DKARTOTEX_BENCH=OFF -DKARTOTEX_SANITIZE=ON
step "fuzz targets"
bash scripts/fuzz.sh 15
