#include "core/filedetails/PhotoDetails.h"

#include "core/base/TextRules.h"
#include "core/filedetails/DetailText.h"

#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>

#include <algorithm>
#include <array>
#include <mutex>

namespace kartotex {
namespace {

constexpr std::array kPhotoExtensions{".jpg",  ".jpeg", ".jpe", ".tif", ".tiff", ".png",
                                      ".webp", ".cr2",  ".nef", ".arw", ".dng",  ".orf",
                                      ".rw2",  ".pef",  ".srw", ".raf"};

void SetUpExiv2Once() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Its warnings about broken files would land on standard error; the scan counts them.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        // Reading XMP from several threads needs the parser set up once beforehand.
        Exiv2::XmpParser::initialize();
    });
}

// What exiv2 may read. Its video readers (Matroska, QuickTime, RIFF, ASF) abort the process on
// crafted input, so a "photo" whose bytes are a video never reaches them.
bool IsPhotoImageType(int type) {
    namespace Type = Exiv2::ImageType;
    constexpr std::array kPhotoTypes{Type::jpeg, Type::tiff, Type::png, Type::webp, Type::crw,
                                     Type::cr2,  Type::mrw,  Type::orf, Type::raf,  Type::rw2};
    return std::find(kPhotoTypes.begin(), kPhotoTypes.end(), type) != kPhotoTypes.end();
}

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ExifText(const Exiv2::ExifData& exif, const char* key) {
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    return found == exif.end() ? std::string() : StoredDetailText(found->toString());
}

std::optional<std::uint32_t> ExifNumber(const Exiv2::ExifData& exif, const char* key) {
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    if (found == exif.end() || found->count() == 0) {
        return std::nullopt;
    }
    const long value = found->toLong();
    return value > 0 ? std::optional(static_cast<std::uint32_t>(value)) : std::nullopt;
}

void ReadExif(const Exiv2::ExifData& exif, MediaDetails& details) {
    for (const char* key :
         {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized", "Exif.Image.DateTime"}) {
        details.taken = TakenText(ExifText(exif, key));
        if (!details.taken.empty()) {
            break;
        }
    }
    details.cameraMake = ExifText(exif, "Exif.Image.Make");
    details.cameraModel = ExifText(exif, "Exif.Image.Model");
    if (!details.width || !details.height) {
        details.width = ExifNumber(exif, "Exif.Photo.PixelXDimension");
        details.height = ExifNumber(exif, "Exif.Photo.PixelYDimension");
    }
}

} // namespace

bool IsPhotoFileName(std::string_view name) {
    return std::any_of(kPhotoExtensions.begin(), kPhotoExtensions.end(),
                       [name](const char* tail) { return EndsWithIgnoringCase(name, tail); });
}

std::string TakenText(std::string_view exifDate) {
    // "YYYY:MM:DD" with an optional " hh:mm:ss"; cameras without a set clock write zeros.
    if (exifDate.size() < 10 || exifDate[4] != ':' || exifDate[7] != ':' ||
        !IsDigits(exifDate.substr(0, 4)) || !IsDigits(exifDate.substr(5, 2)) ||
        !IsDigits(exifDate.substr(8, 2)) || exifDate.starts_with("0000")) {
        return {};
    }
    std::string taken(exifDate.substr(0, 10));
    taken[4] = taken[7] = '-';
    const std::string_view time = exifDate.substr(10);
    if (time.size() >= 9 && time[0] == ' ' && time[3] == ':' && time[6] == ':' &&
        IsDigits(time.substr(1, 2)) && IsDigits(time.substr(4, 2)) && IsDigits(time.substr(7, 2))) {
        taken.append(time.substr(0, 9));
    }
    return taken;
}

DetailsReadResult PhotoDetailsOf(std::string_view head, bool headOnly) {
    SetUpExiv2Once();
    DetailsReadResult result;
    MediaDetails& details = result.details;
    try {
        const auto* bytes = reinterpret_cast<const Exiv2::byte*>(head.data());
        if (!IsPhotoImageType(
                Exiv2::ImageFactory::getType(bytes, static_cast<long>(head.size())))) {
            result.outcome = DetailsRead::Unreadable;
            return result;
        }
        // exiv2 0.27 hands the image over in an auto_ptr; `auto` keeps it without naming it.
        auto image = Exiv2::ImageFactory::open(bytes, static_cast<long>(head.size()));
        if (image.get() == nullptr) {
            result.outcome = DetailsRead::Unreadable;
            return result;
        }
        bool stopped = false;
        try {
            image->readMetadata();
        } catch (...) {
            // Broken, or a raw file whose directories point past the head read: what was read
            // before the reader stopped is kept.
            stopped = true;
        }
        if (image->pixelWidth() > 0 && image->pixelHeight() > 0) {
            details.width = static_cast<std::uint32_t>(image->pixelWidth());
            details.height = static_cast<std::uint32_t>(image->pixelHeight());
        }
        ReadExif(image->exifData(), details);
        if (stopped && (!headOnly || details.Empty())) {
            result.outcome = DetailsRead::Unreadable;
        }
    } catch (...) {
        // An unknown format, or a value exiv2 cannot convert.
        result.outcome = DetailsRead::Unreadable;
    }
    return result;
}

} // namespace kartotex
