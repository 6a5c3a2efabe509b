// The boundary to exiv2 and libmediainfo: any bytes, named as a photo or a video the scan reads,
// give details a record can hold (texts without control characters or trailing blanks, of a
// bounded length; a date taken in its one form) or none, and never stop the reading.

#include "FuzzSupport.h"

#include "core/filedetails/DetailText.h"
#include "core/filedetails/MediaDetails.h"
#include "core/filedetails/VideoReader.h"

#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <string>

using namespace kartotex;
using kartotex::fuzz::Require;

namespace {

void RequireStoredText(const std::string& text) {
    Require(text.size() <= kLongestDetailText, "a detail text is cut to its bound");
    Require(text.empty() || text.back() != ' ', "a detail text ends without blanks");
    for (const char byte : text) {
        Require(static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F,
                "no control character reaches a detail text");
    }
}

// "YYYY-MM-DD" or "YYYY-MM-DD hh:mm:ss".
void RequireTaken(const std::string& taken) {
    Require(taken.empty() || taken.size() == 10 || taken.size() == 19,
            "a date taken is a date, with or without its time");
    Require(taken.empty() || (taken[4] == '-' && taken[7] == '-'),
            "a date taken has dashes between its parts");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static VideoReader videos; // one reading child for every input, as in a scan
    for (const char* name : {"a.jpg", "a.tif", "a.png", "a.mp4", "a.mkv", "a.avi"}) {
        const std::filesystem::path file = fuzz::ScratchFolder() / name;
        fuzz::WriteFile(file, fuzz::Bytes(data, size));
        const MediaDetails details = ReadMediaDetails(AT_FDCWD, file.c_str(), videos).details;
        RequireStoredText(details.cameraMake);
        RequireStoredText(details.cameraModel);
        RequireTaken(details.taken);
        std::filesystem::remove(file);
    }
    return 0;
}
