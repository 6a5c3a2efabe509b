// Records whose list entry was lost: in any data file, every record FindUnlistedRecords finds lies
// in bytes no listed block covers, apart from the others, and loads as a block of its own without
// damage, so the repair that lists it again leaves a catalogue the check calls sound.
//
// Input: a byte that says how many of the data file's first bytes one listed block covers, then
// the data file's bytes.

#include "FuzzSupport.h"

#include "core/base/FileBytes.h"
#include "core/base/Files.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/LoadCd.h"
#include "core/store/Record.h"
#include "core/store/UnlistedRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace kartotex;
using kartotex::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string bytes(fuzz::Bytes(data + 1, size - 1));
    const std::vector<CdEntry> entries{{"listed", 1, std::int64_t{data[0]}, 0}};
    const std::filesystem::path dataFile = fuzz::ScratchFolder() / "cddata.idx";
    fuzz::WriteFile(dataFile, bytes);
    const FileDescriptor file = OpenRegularFile(dataFile);
    Require(file.valid(), "the scratch file opens");

    const FileTypeTable noTypes;
    std::uint64_t reached = data[0];
    for (const UnlistedRecord& found : FindUnlistedRecords(file.get(), bytes.size(), entries)) {
        Require(found.offset >= reached && found.length <= bytes.size() - found.offset,
                "a record found lies after the listed block and the records before it");
        reached = found.offset + found.length;
        Require(!found.name.empty() && found.name.find_first_of("\r\n") == std::string::npos,
                "a record found is named as a record can be");
        const CdEntry entry{found.name, static_cast<std::int64_t>(found.offset) + 1,
                            static_cast<std::int64_t>(found.length),
                            static_cast<std::int64_t>(found.itemCount)};
        Record record;
        Require(!LoadCd(dataFile, entry, noTypes, record).damaged,
                "a record found loads without damage");
        Require(record.items[0].displayText() == found.name, "a record is named by its root");
    }
    return 0;
}
