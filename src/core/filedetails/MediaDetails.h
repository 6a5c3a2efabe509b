#pragma once
// What a scan keeps of a photo, a video or a sound besides its tags: when a photo was taken and
// by which camera (EXIF, PhotoDetails), its pixel size and a video's (VideoDetails), and how long
// a video or a sound plays.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kartotex {

class VideoReader;

struct MediaDetails {
    std::string taken;       // "YYYY-MM-DD hh:mm:ss" as the camera noted it
    std::string cameraMake;  // UTF-8 through the code page, without control characters
    std::string cameraModel; // the same
    std::optional<std::uint32_t> width, height; // in pixels
    std::optional<std::uint64_t> durationMs;    // how long it plays

    bool Empty() const;
    bool operator==(const MediaDetails&) const = default;
};

enum class DetailsRead {
    Read,       // the file is of a kind read; its details (maybe none) are in `details`
    Unreadable, // the file could not be opened, or its format is broken
};

struct DetailsReadResult {
    DetailsRead outcome = DetailsRead::Read;
    MediaDetails details;
};

// Whether the name ends with the extension of a photo, a video or a sound whose details are read.
bool HasMediaDetails(std::string_view name);

// Reads the details of the regular file `name` in the open folder `folderFd` (AT_FDCWD for a
// path), never through a symbolic link. Call only for names HasMediaDetails accepts. A broken
// file is told Unreadable with what could be read; no library's exception leaves. Videos go to
// `videos`, which a run over many files keeps for all of them.
DetailsReadResult ReadMediaDetails(int folderFd, const char* name, VideoReader& videos);

// The camera as one text: the model alone when it names the maker already ("Canon EOS 5D").
std::string CameraText(const MediaDetails& details);

// How long it plays as people read it: "1:02:03", "2:03", or "12,3 s" under a minute.
std::string DurationText(std::uint64_t ms);

// "4000 × 3000"; empty when either side is not known.
std::string PixelSizeText(const MediaDetails& details);

} // namespace kartotex
