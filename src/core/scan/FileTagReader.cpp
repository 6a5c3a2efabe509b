/*
 * Reads the tags of one kept file as six texts, in two passes. When all tags are asked for and the
 * name is an audio name, ReadAudioTagsOf reads the file first. For names ending with "mp3", ID3v1
 * then fills only the fields that pass left empty. The result lives in the reader's tags_ buffer,
 * which each Read resets, so the returned pointer holds only until the next call on the same
 * reader.
 */
#include "core/scan/FileTagReader.h"

#include "core/base/TextRules.h"
#include "core/filedetails/AudioTags.h"
#include "core/filedetails/FileWindow.h"
#include "core/scan/ScanFolder.h"

#include <algorithm>

namespace kartotex {
namespace {

bool Id3v1Name(std::string_view name) {
    return EndsWithIgnoringCase(name, "mp3");
}

} // namespace

FileTagReader::FileTagReader(const WalkOptions& options)
    : mp3_(options.mp3), allTags_(options.mp3 && options.allTags) {}

bool FileTagReader::Reads(std::string_view name) const {
    return mp3_ && (Id3v1Name(name) || ReadsWhole(name));
}

bool FileTagReader::ReadsWhole(std::string_view name) const {
    return allTags_ && IsAudioFileName(name);
}

const TagTexts* FileTagReader::Read(int fd, std::uint64_t length, std::string_view name) {
    tags_ = {};
    FileWindow file(fd, length);
    const bool audio = ReadsWhole(name);
    if (audio) {
        const AudioReadResult read =
            fd >= 0 ? ReadAudioTagsOf(file, name) : AudioReadResult{AudioRead::Unreadable, {}, {}};
        if (read.outcome == AudioRead::Unreadable) {
            ++unreadable_;
        }
        const AudioTags& found = read.tags;
        tags_ = {found.title, found.artist, found.album, found.comment, found.year, found.genre};
    }
    if (Id3v1Name(name)) {
        // ID3v1 fills what ID3v2 and APE left empty.
        id3v1_.SetOpenFile(file, std::string(name));
        const TagTexts id3v1{id3v1_.Title(),   id3v1_.Artist(), id3v1_.Album(),
                             id3v1_.Comment(), id3v1_.Year(),   id3v1_.Genre()};
        for (std::size_t field = 0; field < tags_.size(); ++field) {
            if (tags_[field].empty()) {
                tags_[field] = id3v1[field];
            }
        }
        return &tags_;
    }
    const bool found = std::any_of(tags_.begin(), tags_.end(),
                                   [](const std::string& text) { return !text.empty(); });
    // A non-mp3 audio file whose six fields all came back empty yields null, while an mp3 name
    // returns the buffer above even when every field is empty.
    return audio && found ? &tags_ : nullptr;
}

} // namespace kartotex
