#!/usr/bin/env bash
# Installs what is missing, builds Kartotex and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-dependencies.sh --run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKARTOTEX_GUI=ON -DKARTOTEX_TESTS=OFF \
    >/dev/null
cmake --build build/release --target kartotex
exec build/release/kartotex "$@"
