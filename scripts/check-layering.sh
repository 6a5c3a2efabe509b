#!/usr/bin/env bash
# Fails when an #include crosses the layers. Dependencies point down only: the core uses neither
# Qt nor anything above it, the platform layer nothing of the front ends, the command line nothing
# of the windows and the windows nothing of the command line; the platform layer and the command
# line use no widgets. Within the core, and within the windows, a folder includes headers of
# exactly the folders it links in CMakeLists.txt (its kartotex_core_area or kartotex_gui_area
# call), so the link graph is the include graph. main.cpp starts the main window or the command
# line, and includes nothing else of the windows.
set -euo pipefail
cd "$(dirname "$0")/.."

failures=0
fail() {
    echo "check-layering: $*" >&2
    failures=$((failures + 1))
}

# Prints "file:line:header" for every #include in the C++ files below the given folders.
includes() {
    grep -rnHE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' \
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
widgets_header='^(QtWidgets/)?(QApplication|QWidget|QMessageBox|QDialog|QFileDialog|QInputDialog|QDesktopServices|QGui[A-Za-z]*)$|^Qt(Widgets|Gui)/'
forbid src/platform "$widgets_header" 'the platform layer needs no display'
forbid src/cli "$widgets_header" 'the command line runs in a QCoreApplication at most'
forbid src/main.cpp '^gui/(browse|filetypes|scan|search|store)/' \
    'main.cpp starts the main window (gui/app) with its context (gui/shared) and start-up tip (gui/info)'

# Checks one layer made of folders that are libraries: every folder below src/LAYER has a
# kartotex_LAYER_area call, and includes headers of exactly the folders of that layer it links.
check_area_links() {
    local layer=$1 declared area linked file line header other
    # "area linked-area..." for each call, which may span several lines.
    declared=$(awk -v layer="$layer" '
        $0 ~ "^[[:space:]]*kartotex_" layer "_area\\(" { call = ""; open = 1 }
        open {
            sub(/#.*/, "")
            call = call " " $0
            if (index($0, ")")) {
                open = 0
                gsub("kartotex_" layer "_area\\(|\\)", " ", call)
                n = split(call, words, /[[:space:]]+/)
                line = ""
                for (i = 1; i <= n; i++) {
                    if (words[i] == "") continue
                    if (line == "") { line = words[i]; continue }
                    if (sub("^kartotex_" layer "_", "", words[i])) line = line " " words[i]
                }
                print line
            }
        }' CMakeLists.txt)

    declare -A links=()
    while read -r area linked; do
        [ -n "$area" ] || continue
        links[$area]=" $linked "
    done <<<"$declared"

    for folder in src/$layer/*/; do
        area=$(basename "$folder")
        [ -n "${links[$area]+set}" ] ||
            fail "src/$layer/$area has no kartotex_${layer}_area call in CMakeLists.txt"
    done

    for area in "${!links[@]}"; do
        if [ ! -d "src/$layer/$area" ]; then
            fail "CMakeLists.txt declares the $layer area $area, but src/$layer/$area does not exist"
            continue
        fi
        declare -A used=()
        while IFS=: read -r file line header; do
            [[ $header =~ ^$layer/([^/]+)/ ]] || continue
            other=${BASH_REMATCH[1]}
            [ "$other" != "$area" ] || continue
            used[$other]=1
            if [[ ${links[$area]} != *" $other "* ]]; then
                fail "$file:$line includes $header, but kartotex_${layer}_$area does not link kartotex_${layer}_$other"
            fi
        done < <(includes "src/$layer/$area")
        for linked in ${links[$area]}; do
            [ -n "${used[$linked]+set}" ] ||
                fail "kartotex_${layer}_$area links kartotex_${layer}_$linked but includes none of its headers"
        done
        unset used
    done
}

check_area_links core
check_area_links gui

if [ "$failures" -gt 0 ]; then
    echo "check-layering: $failures problem(s)" >&2
    exit 1
fi
echo "check-layering: the includes follow the layers and the link graph of the core and the windows"
