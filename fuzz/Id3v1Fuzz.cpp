// The ID3v1 reader: any file end gives fields of the tag's widths, a four-character year and a
// genre of the list or none.

#include "FuzzSupport.h"

#include "core/scan/clsMP3.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace kartotex;
using kartotex::fuzz::Require;

namespace {

// A text of the tag: at most 30 bytes of Windows-1250, each at most three bytes of UTF-8, and
// nothing left at its end that the reader cuts.
void RequireTagText(const std::string& text) {
    Require(text.size() <= 30 * 3, "a tag text fits its 30 bytes");
    Require(text.empty() || (text.back() != ' ' && text.back() != '\0'),
            "a tag text ends without blanks and NULs");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::ScratchFolder() / "song.mp3";
    fuzz::WriteFile(file, fuzz::Bytes(data, size));
    clsMP3 tag;
    tag.SetFilename(file);
    for (const std::string& text : {tag.Title(), tag.Artist(), tag.Album(), tag.Comment()}) {
        RequireTagText(text);
    }
    Require(tag.Year().size() >= 4 && tag.Year().size() <= 4 * 3, "the year has four characters");
    const std::string genre = tag.Genre();
    const auto& names = GenreNames();
    Require(genre.empty() || std::find(names.begin(), names.end(), genre) != names.end(),
            "the genre is one of the list or none");
    return 0;
}
