// The recovery of an interrupted replacement: whatever the list file, the data file and their
// "$$$" copies hold, FinishInterruptedReplacement leaves the data file as it was and the list
// file either as it was or replaced by a complete copy whose blocks lie inside the data file,
// and no copy behind.
//
// Input: a byte of flags at the end says which of the four files exist; the front holds the list
// file, the data file and the list copy, each ended by a backslash and one other byte (a doubled
// backslash stands for one), then the data copy up to the flags.

#include "FuzzSupport.h"

#include "core/base/Files.h"
#include "core/store/Catalogue.h"
#include "core/store/CatalogueLock.h"
#include "core/store/CdList.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

using namespace kartotex;
using kartotex::fuzz::Require;

namespace {

std::optional<std::string> Content(const std::filesystem::path& file) {
    const FileContent content = ReadWholeFile(file);
    Require(content.state != FileContent::State::Unreadable, "a scratch file can be read");
    return content.read() ? std::optional(content.bytes) : std::nullopt;
}

// Complete: the copy ends with a line end, parses whole, and each block it names lies inside
// the data file. A line that is not a whole number names no block (a save keeps such lines as
// they are), so it neither makes nor spoils a copy.
bool CompleteListFor(const std::string& list, std::uint64_t dataSize) {
    if (!list.empty() && list.back() != '\n' && list.back() != '\r') {
        return false;
    }
    const CdListReadResult parsed = ParseCdList(list);
    if (parsed.state != StoredFileState::Sound) {
        return false;
    }
    for (const CdEntry& entry : parsed.entries) {
        if (entry.position == kNotWholeNumber || entry.length == kNotWholeNumber) {
            continue;
        }
        if (entry.position < 1 || static_cast<std::uint64_t>(entry.position - 1) > dataSize ||
            static_cast<std::uint64_t>(entry.length) > dataSize - (entry.position - 1)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto present = input.ConsumeIntegral<std::uint8_t>();
    const CataloguePaths paths = CataloguePathsIn(fuzz::ScratchFolder());
    const std::array files = {paths.listFile, paths.dataFile, paths.listCopy, paths.dataCopy};
    std::error_code error;
    std::filesystem::remove_all(paths.dataFolder, error);
    std::filesystem::create_directory(paths.dataFolder, error);
    Require(!error, "the scratch data folder is made");
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string bytes = i + 1 < files.size() ? input.ConsumeRandomLengthString()
                                                       : input.ConsumeRemainingBytesAsString();
        if ((present & (1U << i)) != 0) {
            fuzz::WriteFile(files[i], bytes);
        }
    }
    const std::optional<std::string> listBefore = Content(paths.listFile);
    const std::optional<std::string> dataBefore = Content(paths.dataFile);
    const std::optional<std::string> listCopy = Content(paths.listCopy);
    const bool copiesLeft = listCopy.has_value() || Content(paths.dataCopy).has_value();

    const CatalogueLock lock(paths);
    Require(lock.held(), "the lock of a writable folder is taken");
    const ReplacementRecovery recovery = FinishInterruptedReplacement(lock, paths);

    Require(recovery != ReplacementRecovery::Failed, "copies in a writable folder are handled");
    Require((recovery == ReplacementRecovery::NothingLeft) == !copiesLeft,
            "nothing is left exactly when there was no copy");
    Require(!Content(paths.listCopy) && !Content(paths.dataCopy), "no copy is left behind");
    Require(Content(paths.dataFile) == dataBefore, "the data file is never changed");
    const std::optional<std::string> listAfter = Content(paths.listFile);
    if (recovery == ReplacementRecovery::Finished) {
        Require(listAfter == listCopy, "a finished replacement puts the copy in the list's place");
        Require(dataBefore && CompleteListFor(*listCopy, dataBefore->size()),
                "only a complete copy that fits the data file replaces the list");
    } else {
        Require(listAfter == listBefore, "a discarded replacement leaves the list file as it was");
    }
    return 0;
}
