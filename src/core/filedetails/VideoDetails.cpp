#include "core/filedetails/VideoDetails.h"

#include "core/base/FileBytes.h"
#include "core/base/TextRules.h"

#include <MediaInfo/MediaInfo.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <vector>

namespace kartotex {
namespace {

constexpr std::array kVideoExtensions{".mp4", ".m4v", ".mov",  ".mkv", ".webm", ".avi",
                                      ".wmv", ".mpg", ".mpeg", ".ts",  ".m2ts", ".mts",
                                      ".3gp", ".flv", ".ogv",  ".vob"};

constexpr std::size_t kPiece = 64 * 1024;
// MediaInfo's answer to "where next": nowhere, go on with the bytes after those given.
constexpr ZenLib::int64u kNoJump = static_cast<ZenLib::int64u>(-1);
// Bits of Open_Buffer_Continue's answer.
constexpr std::size_t kFinished = 0x08;

// A number of the first stream of the kind: "1234.000" and the like; none when unknown.
std::optional<double> Number(MediaInfoLib::MediaInfo& info, MediaInfoLib::stream_t kind,
                             const wchar_t* parameter) {
    if (info.Count_Get(kind) == 0) {
        return std::nullopt;
    }
    const MediaInfoLib::String text = info.Get(kind, 0, parameter);
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value) || value <= 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> Pixels(MediaInfoLib::MediaInfo& info, const wchar_t* parameter) {
    const std::optional<double> value = Number(info, MediaInfoLib::Stream_Video, parameter);
    return value && *value < 1e9 ? std::optional(static_cast<std::uint32_t>(*value)) : std::nullopt;
}

// Feeds the file to the reader until it has what it needs, the file ends or a bound is met.
bool Feed(MediaInfoLib::MediaInfo& info, int fd, std::uint64_t fileSize) {
    std::vector<ZenLib::int8u> piece(kPiece);
    std::uint64_t offset = 0;
    std::uint64_t fed = 0;
    int jumps = 0;
    info.Open_Buffer_Init(fileSize, 0);
    while (fed < kVideoBytesRead && offset < fileSize) {
        const auto got =
            static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, fileSize - offset));
        if (!ReadBytesAt(fd, reinterpret_cast<char*>(piece.data()), got, offset)) {
            return false;
        }
        fed += got;
        if ((info.Open_Buffer_Continue(piece.data(), got) & kFinished) != 0) {
            break;
        }
        const ZenLib::int64u jump = info.Open_Buffer_Continue_GoTo_Get();
        if (jump == kNoJump) {
            offset += got;
        } else {
            if (++jumps > kVideoJumps || jump >= fileSize) {
                break;
            }
            offset = jump;
            info.Open_Buffer_Init(fileSize, offset);
        }
    }
    info.Open_Buffer_Finalize();
    return true;
}

} // namespace

DetailsReadResult ParseVideoDetails(int fd) {
    DetailsReadResult result;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        result.outcome = DetailsRead::Unreadable;
        return result;
    }
    try {
        MediaInfoLib::MediaInfo info;
        // Headers only: the length comes from the container, not from counting frames.
        info.Option(L"ParseSpeed", L"0");
        const bool fed = Feed(info, fd, static_cast<std::uint64_t>(status.st_size));
        // A container cut short is told by the reader, which keeps what the head held.
        if (!fed || info.Get(MediaInfoLib::Stream_General, 0, L"Format").empty() ||
            info.Get(MediaInfoLib::Stream_General, 0, L"IsTruncated") == L"Yes") {
            result.outcome = DetailsRead::Unreadable;
        }
        MediaDetails& details = result.details;
        if (const std::optional<double> ms =
                Number(info, MediaInfoLib::Stream_General, L"Duration")) {
            details.durationMs = static_cast<std::uint64_t>(std::llround(*ms));
        }
        details.width = Pixels(info, L"Width");
        details.height = Pixels(info, L"Height");
    } catch (...) {
        result.outcome = DetailsRead::Unreadable;
    }
    return result;
}

bool IsVideoFileName(std::string_view name) {
    return std::any_of(kVideoExtensions.begin(), kVideoExtensions.end(),
                       [name](const char* tail) { return EndsWithIgnoringCase(name, tail); });
}

} // namespace kartotex
