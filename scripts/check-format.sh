#!/usr/bin/env bash
# Fails when a C++ file under src, tests, bench or fuzz is not formatted as .clang-format says. The
# reference is Debian 12's clang-format (version 14); other versions may format a few constructs
# differently.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null || {
    echo "check-format: clang-format is missing (bash scripts/install-dependencies.sh)" >&2
    exit 1
}
mapfile -d '' files < <(find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
unformatted=()
for file in "${files[@]}"; do
    clang-format --dry-run --Werror --ferror-limit=3 "$file" || unformatted+=("$file")
done

if [ "${#unformatted[@]}" -gt 0 ]; then
    echo "check-format: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    echo "check-format: fix them with: clang-format -i FILE..." >&2
    exit 1
fi
echo "check-format: ${#files[@]} files follow .clang-format ($(clang-format --version))"
