#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the layering, then builds and runs the
# tests three times: the core alone without Qt, the whole program in a debug build, and the whole
# program under AddressSanitizer and UndefinedBehaviorSanitizer; then the tests of work on other
# threads under ThreadSanitizer; last, each fuzz target runs for a short time on its seed corpus. Window tests run on Qt's offscreen platform, so no display is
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
# tests/lsan-suppressions.txt says which block of Qt's is left behind by an exception on purpose.
LSAN_OPTIONS="suppressions=$PWD/tests/lsan-suppressions.txt" \
    build_and_test sanitize -DKARTOTEX_GUI=ON -DKARTOTEX_BENCH=OFF -DKARTOTEX_SANITIZE=ON
# ThreadSanitizer is slow, so only the tests of work that crosses threads run under it: in the
# core the batch pipelines, the tree read from two threads, load, save, scan, export, a query's
# search of the data file, the search index's update beside changes and the companion's steps
# beside a change's writer (its pending rows, its settling); in the windows the work
# they run on workers under the progress and busy windows (load, save, scan, export, delete and
# rename, send-to, the index, the duplicates, the find and its results list).
# Qt is not built with it: tests/tsan-suppressions.txt says what of Qt's own is left out.
step "thread sanitizer build"
tsan_tests='^(BatchPipelineTest|MakeBatchesInOrderTest|ItemTree|LoadCd|ReadCdItems|SaveCdTest|SavedCatalogue'
tsan_tests+='|LargeSavedCatalogue|ReplaceFileByCopy|ScanFolderTest|ScanRunTest|ScanArchivesTest|AudioTagScanTest|RecordExport'
tsan_tests+='|ExportFile|CatalogueConcurrency|SearchIndexConcurrencyTest|QuerySearchTest'
tsan_tests+='|UnusableCompanion|CompanionCheckRepair|CompanionPowerCut|MediumContentTest|ItemExtrasTest'
tsan_tests+='|RecordDeleteRename|RecordLoadSave)\.|^Writers/CatalogueCrash\.ThePendingRows'
tsan_tests+='|^(BackgroundWorkTest|BusyDialogTest|BrowseTest|StartupTest|SaveTest|Cases/SaveFailureTest'
tsan_tests+='|ExportTest|RecordManagementTest|ItemFilesTest|IndexWindowTest|DuplicatesWindowTest'
tsan_tests+='|SpaceWindowTest'
tsan_tests+='|FindTest|FindResultsTest|FindResultsModelTest|QuerySearchFieldTest|SearchIndexKeeperTest|FocusReturnTest'
tsan_tests+='|ContentWindowTest|UpdateWindowTest)\.'
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKARTOTEX_WERROR=ON -DKARTOTEX_GUI=ON \
    -DKARTOTEX_BENCH=OFF -DKARTOTEX_SANITIZE=OFF -DKARTOTEX_THREAD_SANITIZER=ON >/dev/null
cmake --build build/tsan -j "$jobs" --target core_base_tests core_store_tests core_scan_tests \
    core_search_tests core_export_tests core_app_tests core_searchindex_tests gui_tests
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan-suppressions.txt" \
    ctest --test-dir build/tsan --output-on-failure -j "$jobs" -R "$tsan_tests"
step "fuzz targets"
bash scripts/fuzz.sh 15
