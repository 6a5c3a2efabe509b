#!/usr/bin/env bash
# Fails when an #include crosses the layers. Dependencies point down only: the core uses neither
# Qt nor anything above it, the platform layer nothing of the front ends, the command line nothing
# of the windows and the windows nothing of the command line. Within the core, an area includes
# headers of exactly the areas it links in CMakeLists.txt (its kartotex_core_area call), so the
# link graph is the include graph.
set -euo pipefail
cd "$(dirname "$0")/.."

failures=0
fail() {
    echo "check-layering: $*" >&2
    failures=$((failures + 1))
}

# Prints "file:line:header" for every #include in the C++ files below the given folders.
includes() {
    grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' \
        "$@" | sed -E 's/^([^:]*:[0-9]+):[^<"]*[<"]([^>"]*)[>"].*$/\1:\2/' || true
}

# Reports each include below the folder whose header matches the pattern.
forbid() {
    local folder=$1 pattern=$2 reason=$3 file line header
    while IFS=: read -r file line header; do
        if [[ $header =~ $pattern ]]; then
            fail "$file:$line includes $header: $reason"
        fi
    done < <(includes "$folder")
}

qt_header='^(Qt[A-Za-z]*/)?Q[A-Za-z0-9_]*$|^q[a-z0-9_]*\.h$'
forbid src '(^|/)\.\./' 'headers are named from src/, never through ".."'
forbid src/core "$qt_header" 'the core builds without Qt'
forbid src/core '^(platform|gui|cli)/' 'the core depends on nothing above it'
forbid src/platform '^(gui|cli)/' 'the platform layer serves both front ends and uses neither'
forbid src/cli '^gui/' 'the command line runs without windows'
forbid src/gui '^cli/' 'the windows and the command line are separate front ends'

# "area linked-area..." for each kartotex_core_area call, which may span several lines.
declared_links=$(awk '
    /^[[:space:]]*kartotex_core_area\(/ { call = ""; open = 1 }
    open {
        sub(/#.*/, "")
        call = call " " $0
        if (index($0, ")")) {
            open = 0
            gsub(/kartotex_core_area\(|\)/, " ", call)
            n = split(call, words, /[[:space:]]+/)
            line = ""
            for (i = 1; i <= n; i++) {
                if (words[i] == "") continue
                if (line == "") { line = words[i]; continue }
                if (sub(/^kartotex_core_/, "", words[i])) line = line " " words[i]
            }
            print line
        }
    }' CMakeLists.txt)

declare -A links
while read -r area linked; do
    [ -n "$area" ] || continue
    links[$area]=" $linked "
done <<<"$declared_links"

for folder in src/core/*/; do
    area=$(basename "$folder")
    [ -n "${links[$area]+set}" ] || fail "src/core/$area has no kartotex_core_area call in CMakeLists.txt"
done

for area in "${!links[@]}"; do
    if [ ! -d "src/core/$area" ]; then
        fail "CMakeLists.txt declares the core area $area, but src/core/$area does not exist"
        continue
    fi
    declare -A used=()
    while IFS=: read -r file line header; do
        [[ $header =~ ^core/([^/]+)/ ]] || continue
        other=${BASH_REMATCH[1]}
        [ "$other" != "$area" ] || continue
        used[$other]=1
        if [[ ${links[$area]} != *" $other "* ]]; then
            fail "$file:$line includes $header, but kartotex_core_$area does not link kartotex_core_$other"
        fi
    done < <(includes "src/core/$area")
    for linked in ${links[$area]}; do
        [ -n "${used[$linked]+set}" ] ||
            fail "kartotex_core_$area links kartotex_core_$linked but includes none of its headers"
    done
    unset used
done

if [ "$failures" -gt 0 ]; then
    echo "check-layering: $failures problem(s)" >&2
    exit 1
fi
echo "check-layering: the includes follow the layers and the core's link graph"
