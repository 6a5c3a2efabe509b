/*
 * Reads the details of a photo, a video or a sound, choosing the reader by the name's extension. A
 * photo is opened and the head of its bytes goes to PhotoDetailsOf; a video's open descriptor goes
 * to the shared VideoReader; a sound goes through ReadAudioTags, and only its length is kept. The
 * rest turns the details into display texts for the camera, the playing time and the pixel size.
 */
#include "core/filedetails/MediaDetails.h"

#include "core/base/FileBytes.h"
#include "core/base/Files.h"
#include "core/base/TextRules.h"
#include "core/filedetails/AudioTags.h"
#include "core/filedetails/PhotoDetails.h"
#include "core/filedetails/VideoDetails.h"
#include "core/filedetails/VideoReader.h"

#include <algorithm>
#include <cmath>

namespace kartotex {
namespace {

// The first `bytes` of the open file, or all of it when it is shorter; none when it cannot be
// read.
std::optional<std::string> HeadOf(const FileDescriptor& fd, std::size_t bytes) {
    // A size that cannot be taken, for example because the file is not regular, makes the head
    // none.
    std::uint64_t size = 0;
    if (!RegularFileSize(fd, size)) {
        return std::nullopt;
    }
    // The buffer is clamped to the file, so a file shorter than `bytes` is read whole and never
    // padded.
    std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(size, bytes)), '\0');
    if (!ReadBytesAt(fd.get(), head.data(), head.size(), 0)) {
        return std::nullopt;
    }
    return head;
}

} // namespace

bool MediaDetails::Empty() const {
    return taken.empty() && cameraMake.empty() && cameraModel.empty() && !width && !height &&
           !durationMs;
}

bool HasMediaDetails(std::string_view name) {
    return IsPhotoFileName(name) || IsVideoFileName(name) || IsAudioFileName(name);
}

DetailsReadResult ReadMediaDetails(int folderFd, const char* name, VideoReader& videos) {
    const std::string_view text = name;
    if (IsPhotoFileName(text) || IsVideoFileName(text)) {
        const FileDescriptor fd = OpenRegularFileAt(folderFd, name);
        if (!fd.valid()) {
            return {DetailsRead::Unreadable, {}};
        }
        if (IsVideoFileName(text)) {
            return videos.Read(fd.get());
        }
        const std::optional<std::string> head = HeadOf(fd, kPhotoHeadBytes);
        // A full head means the file may go on past it, so PhotoDetailsOf does not count a pointer
        // past the head as broken; a file exactly kPhotoHeadBytes long counts as going on.
        return head ? PhotoDetailsOf(*head, head->size() == kPhotoHeadBytes)
                    : DetailsReadResult{DetailsRead::Unreadable, {}};
    }
    // A sound: only its length, from TagLib's audio properties.
    const AudioReadResult audio = ReadAudioTags(folderFd, name, true);
    DetailsReadResult result;
    // Any outcome other than Read counts as Unreadable, but a length that was found is still kept
    // below.
    result.outcome = audio.outcome == AudioRead::Read ? DetailsRead::Read : DetailsRead::Unreadable;
    if (audio.seconds) {
        // Seconds become rounded milliseconds, e.g. 2.0004 s gives 2000 ms.
        result.details.durationMs = static_cast<std::uint64_t>(std::llround(*audio.seconds * 1000));
    }
    return result;
}

std::string CameraText(const MediaDetails& details) {
    // Make "Canon" with model "Canon EOS 5D" gives the model alone; an empty make gives the model;
    // make "NIKON" with model "D750" gives "NIKON D750".
    if (details.cameraMake.empty() ||
        StartsWithIgnoringCase(details.cameraModel, details.cameraMake)) {
        return details.cameraModel.empty() ? details.cameraMake : details.cameraModel;
    }
    return details.cameraModel.empty() ? details.cameraMake
                                       : details.cameraMake + " " + details.cameraModel;
}

std::string DurationText(std::uint64_t ms) {
    // Rounds to the nearest second first, so 3599500 ms gives 3600 s and "1:00:00", and 59500 ms
    // already shows as "1:00".
    const std::uint64_t seconds = (ms + 500) / 1000;
    const auto twoDigits = [](std::uint64_t value) {
        return (value < 10 ? "0" : "") + std::to_string(value);
    };
    if (seconds >= 3600) {
        return std::to_string(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" +
               twoDigits(seconds % 60);
    }
    if (seconds >= 60) {
        return std::to_string(seconds / 60) + ":" + twoDigits(seconds % 60);
    }
    // Under a minute, tenths are rounded on their own: 12345 ms gives 123 tenths and "12,3 s".
    // Since ms is below 59500 here, the result never reaches "60,0 s".
    const std::uint64_t tenths = (ms + 50) / 100;
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " s";
}

std::string PixelSizeText(const MediaDetails& details) {
    if (!details.width || !details.height) {
        return {};
    }
    return std::to_string(*details.width) + " × " + std::to_string(*details.height);
}

} // namespace kartotex
