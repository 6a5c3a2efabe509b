#!/usr/bin/env bash
# Installs what Kartotex needs on Debian 12: with --run only what building and running the program
# needs, else also the tools for the tests, the format check, the benchmarks and the fuzz targets
# (clang with its libFuzzer runtime). Nothing is asked of apt-get (nor of sudo) when every package
# is installed already.
set -euo pipefail

packages=(build-essential cmake ninja-build qt6-base-dev qt6-svg-dev libqt6svg6
    qt6-translations-l10n libgl-dev pkg-config libblkid-dev libsqlite3-dev libxxhash-dev
    libpcre2-dev libarchive-dev libtag1-dev libexiv2-dev libmediainfo-dev)
case "${1:-}" in
--run) ;;
"") packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang-format clang libclang-rt-14-dev
        appstream groff-base lintian desktop-file-utils locales dosfstools genisoimage e2fsprogs
        libarchive-tools time xxhash) ;;
*)
    echo "usage: $0 [--run]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
[ "${#missing[@]}" -gt 0 ] || exit 0

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
echo "Installing: ${missing[*]}"
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
