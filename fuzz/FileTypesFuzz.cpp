// Asociace.idx: any file reads into rows with valid pictures and is never rewritten by the
// reader; the sound rows saved and read again are the same rows, and a name finds its picture and
// description.

#include "FuzzSupport.h"

#include "core/base/Files.h"
#include "core/base/PictureIndex.h"
#include "core/base/TextRules.h"
#include "core/filetypes/FileTypeTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

using namespace kartotex;
using kartotex::fuzz::Require;

namespace {

bool SameRows(const FileTypeTable& a, const FileTypeTable& b) {
    if (a.rows.size() != b.rows.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        if (a.rows[i].Extension != b.rows[i].Extension ||
            a.rows[i].Description != b.rows[i].Description ||
            a.rows[i].ImageIndex != b.rows[i].ImageIndex) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    const std::filesystem::path file = fuzz::ScratchFolder() / "Asociace.idx";
    fuzz::WriteFile(file, bytes);
    const FileTypesReadResult read = LoadFileTypes(file);
    Require(!read.defaultsWritten && !read.writeFailed, "an existing file is only read");
    Require(ReadWholeFile(file).bytes == bytes, "the reader leaves the file as it is");
    for (const FileTypeEntry& row : read.table.rows) {
        Require(row.ImageIndex >= 1 && row.ImageIndex <= kPictureCount,
                "a row's picture is one of the pictures");
    }

    // A name from the input: its picture is the last matching row's, its description the first's.
    const std::string name(bytes.substr(0, 64));
    const FileTypeEntry* first = nullptr;
    const FileTypeEntry* last = nullptr;
    for (const FileTypeEntry& row : read.table.rows) {
        if (EndsWithIgnoringCase(name, row.Extension)) {
            first = first != nullptr ? first : &row;
            last = &row;
        }
    }
    Require(FileTypeImages(read.table).Of(name) ==
                (last != nullptr ? last->ImageIndex : kUnknownFileImage),
            "a file's picture is the last matching row's");
    const std::optional<std::string> description = FileTypeDescription(read.table, name);
    Require(first != nullptr ? description == first->Description : !description,
            "a file's description is the first matching row's");

    const std::filesystem::path saved = fuzz::ScratchFolder() / "Saved.idx";
    Require(SaveFileTypes(saved, read.table), "the rows are saved");
    const FileTypesReadResult again = LoadFileTypes(saved);
    Require(!again.damaged && SameRows(again.table, read.table), "saved rows read back the same");
    return 0;
}
