#!/usr/bin/env bash
# Installs the build into a scratch prefix and packages it with `cpack -G DEB`, then checks the
# installed files, that the desktop and AppStream files and the manual page are sound, and the
# package's contents and dependencies. Usage: check-package.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
command -v dpkg-deb >/dev/null || exit 77
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expected="bin/kartotex
share/applications/kartotex.desktop
share/bash-completion/completions/kartotex
share/icons/hicolor/128x128/apps/kartotex.png
share/icons/hicolor/16x16/apps/kartotex.png
share/icons/hicolor/22x22/apps/kartotex.png
share/icons/hicolor/24x24/apps/kartotex.png
share/icons/hicolor/256x256/apps/kartotex.png
share/icons/hicolor/32x32/apps/kartotex.png
share/icons/hicolor/48x48/apps/kartotex.png
share/icons/hicolor/64x64/apps/kartotex.png
share/icons/hicolor/scalable/apps/kartotex.svg
share/kartotex/klavesy.htm
share/kartotex/manual.htm
share/doc/kartotex/changelog.gz
share/doc/kartotex/copyright
share/kartotex/tips.dat
share/man/man1/kartotex.1.gz
share/metainfo/cz.kartotex.Kartotex.metainfo.xml"

cmake --install "$build" --prefix "$scratch/root" >/dev/null
installed=$(cd "$scratch/root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$(LC_ALL=C sort <<<"$expected")" ] ||
    fail "installed files differ:"$'\n'"$(diff <(echo "$expected" | LC_ALL=C sort) <(echo "$installed"))"

# The installed program finds its shipped files beside it and answers without a display.
"$scratch/root/bin/kartotex" --version | grep -qx "kartotex [0-9.]*" || fail "--version"
appstreamcli validate --no-net "$scratch/root/share/metainfo/cz.kartotex.Kartotex.metainfo.xml" \
    >/dev/null || fail "appstreamcli rejects the metainfo file"
desktop="$scratch/root/share/applications/kartotex.desktop"
for line in "Exec=kartotex" "Icon=kartotex" "Name=Kartotex" 'Comment\[cs\]=.+' \
    'Categories=.*Archiving;.*'; do
    grep -Eqx "$line" "$desktop" || fail "desktop entry lacks $line"
done
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
warnings=$(zcat "$scratch/root/share/man/man1/kartotex.1.gz" | groff -k -man -ww -z -Tutf8 2>&1)
[ -z "$warnings" ] || fail "manual page: $warnings"
# Completion offers the commands and their switches.
completions=$(PATH="$scratch/root/bin:$PATH" bash -c '
    source "$1"
    complete_words() {
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _kartotex
        echo "${COMPREPLY[*]}"
    }
    complete_words kartotex dup
    complete_words kartotex export X --format ""' \
    _ "$scratch/root/share/bash-completion/completions/kartotex")
[ "$completions" = $'duplicates\ncsv html json' ] || fail "bash completion: $completions"

# A gzip package is enough to check, and much faster to build than xz.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" \
    -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >/dev/null
package=$(echo "$scratch"/package/kartotex_*.deb)
[ -f "$package" ] || fail "cpack made no package"
contents=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$contents" = "$(LC_ALL=C sort <<<"$expected")" ] ||
    fail "package contents differ:"$'\n'"$(diff <(echo "$expected" | LC_ALL=C sort) <(echo "$contents"))"
[ "$(dpkg-deb -f "$package" Package)" = kartotex ] || fail "package name"
[ "$(dpkg-deb -f "$package" Version)" = "$(sed -n 's/^kartotex //p' <<<"$("$scratch/root/bin/kartotex" --version)")" ] ||
    fail "package version"
depends=$(dpkg-deb -f "$package" Depends)
depended_packages=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6; do
    grep -qxF "$library" <<<"$depended_packages" || fail "Depends lacks $library: $depends"
done
grep -q qt6-translations-l10n <<<"$(dpkg-deb -f "$package" Recommends)" || fail "Recommends"
# The maintainer address is a placeholder until the project has a public one; any other error
# fails the check.
command -v lintian >/dev/null || fail "lintian is not installed"
lintian_errors=$(lintian --tag-display-limit 0 "$package" 2>&1 | grep '^E:' |
    grep -v ' bogus-mail-host' || true)
[ -z "$lintian_errors" ] || fail "lintian:"$'\n'"$lintian_errors"
echo "installed files and package are sound"
