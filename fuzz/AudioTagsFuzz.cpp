// The boundary to TagLib and the program's own tag readers: any bytes, named as each audio format
// the scan reads, give texts a record can hold (no control character, no trailing blank, of a
// bounded length) or none, and a length of the sound that is a number of seconds; where the own
// readers read the bytes rather than decline them, TagLib reads the same six fields.

#include "FuzzSupport.h"

#include "core/base/FileBytes.h"
#include "core/base/Files.h"
#include "core/filedetails/AudioTags.h"

#include <fcntl.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

using namespace kartotex;
using kartotex::fuzz::Require;

namespace {

bool SameFields(const AudioTags& a, const AudioTags& b) {
    return a.title == b.title && a.artist == b.artist && a.album == b.album &&
           a.comment == b.comment && a.year == b.year && a.genre == b.genre;
}

void RequireRecordText(const std::string& text) {
    Require(text.size() <= 1024, "a tag text is cut to 1024 bytes");
    Require(text.empty() || text.back() != ' ', "a tag text ends without blanks");
    for (const char byte : text) {
        Require(static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F,
                "no control character reaches a tag text");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const char* name :
         {"a.mp3", "a.flac", "a.ogg", "a.opus", "a.m4a", "a.wma", "a.ape", "a.wav", "a.aiff"}) {
        const std::filesystem::path file = fuzz::ScratchFolder() / name;
        fuzz::WriteFile(file, fuzz::Bytes(data, size));
        const AudioReadResult read = ReadAudioTags(AT_FDCWD, file.c_str(), true);
        const AudioReadResult scanned = ReadAudioTags(AT_FDCWD, file.c_str());
        for (const AudioTags* tags : {&read.tags, &scanned.tags}) {
            for (const std::string* text : {&tags->title, &tags->artist, &tags->album,
                                            &tags->comment, &tags->year, &tags->genre}) {
                RequireRecordText(*text);
            }
        }
        Require(!read.seconds || (std::isfinite(*read.seconds) && *read.seconds > 0),
                "a length is a positive number of seconds");
        const FileDescriptor fd = OpenRegularFileAt(AT_FDCWD, file.c_str());
        if (const std::optional<AudioTags> own = ReadOwnAudioFields(fd.get(), size, name)) {
            const AudioReadResult tagLib = ReadAudioTagsThroughTagLib(fd.get(), size, name);
            Require(tagLib.outcome == AudioRead::Read && SameFields(*own, tagLib.tags),
                    "the own readers read what TagLib reads");
        }
        std::filesystem::remove(file);
    }
    return 0;
}
