#!/usr/bin/env bash
# Installs what Kartotex needs to build, run and test on Debian 12.
set -euo pipefail
sudo_if_needed() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
sudo_if_needed apt-get update -qq
sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    build-essential cmake ninja-build \
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n libgl-dev \
    libgtest-dev libgmock-dev libbenchmark-dev >/dev/null
