#include "core/filedetails/AudioTags.h"

#include "core/base/Cp1250.h"
#include "core/base/Files.h"
#include "core/base/TextRules.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/audioproperties.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfilestream.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <array>
#include <memory>
#include <mutex>

namespace kartotex {
namespace {

// A tag text longer than this is cut: a crafted tag may hold megabytes in one field.
constexpr std::size_t kLongestTagText = 1024;

enum class Format { Mpeg, Flac, OggVorbis, Opus, Mp4, Asf, Ape, Wav, Aiff };

struct FormatExtension {
    const char* extension;
    Format format;
};

constexpr std::array kExtensions{
    FormatExtension{".mp3", Format::Mpeg},      FormatExtension{".flac", Format::Flac},
    FormatExtension{".ogg", Format::OggVorbis}, FormatExtension{".oga", Format::OggVorbis},
    FormatExtension{".opus", Format::Opus},     FormatExtension{".m4a", Format::Mp4},
    FormatExtension{".m4b", Format::Mp4},       FormatExtension{".mp4", Format::Mp4},
    FormatExtension{".wma", Format::Asf},       FormatExtension{".asf", Format::Asf},
    FormatExtension{".ape", Format::Ape},       FormatExtension{".wav", Format::Wav},
    FormatExtension{".aif", Format::Aiff},      FormatExtension{".aiff", Format::Aiff}};

const FormatExtension* FormatOf(std::string_view name) {
    for (const FormatExtension& entry : kExtensions) {
        if (EndsWithIgnoringCase(name, entry.extension)) {
            return &entry;
        }
    }
    return nullptr;
}

// TagLib's complaints about broken files would land on standard error; the scan counts them.
class SilentDebugListener final : public TagLib::DebugListener {
  public:
    void printMessage(const TagLib::String&) override {}
};

// ID3v1 texts (of FLAC and APE files) are bytes of the code page, as the program's own ID3v1
// reader takes them, not Latin-1.
class Cp1250Id3v1Texts final : public TagLib::ID3v1::StringHandler {
  public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        const std::string_view bytes(data.data(), data.size());
        return TagLib::String(DecodeCp1250(bytes.substr(0, bytes.find('\0'))),
                              TagLib::String::UTF8);
    }
};

void SetUpTagLibOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        static SilentDebugListener listener;
        static Cp1250Id3v1Texts id3v1Texts;
        TagLib::setDebugListener(&listener);
        TagLib::ID3v1::Tag::setStringHandler(&id3v1Texts);
    });
}

// A text as a record keeps it: control characters as blanks, no trailing blanks, cut at a
// character's start when too long.
std::string RecordText(const TagLib::String& text) {
    std::string utf8 = text.to8Bit(true);
    if (utf8.size() > kLongestTagText) {
        std::size_t end = kLongestTagText;
        while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
            --end;
        }
        utf8.resize(end);
    }
    for (char& byte : utf8) {
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) {
            byte = ' ';
        }
    }
    utf8.erase(utf8.find_last_not_of(' ') + 1);
    return utf8;
}

// Fills the fields still empty from `tag`, so an earlier tag wins field by field.
void FillEmptyFields(AudioTags& tags, const TagLib::Tag* tag) {
    if (tag == nullptr || tag->isEmpty()) {
        return;
    }
    const auto fill = [](std::string& field, const TagLib::String& text) {
        if (field.empty()) {
            field = RecordText(text);
        }
    };
    fill(tags.title, tag->title());
    fill(tags.artist, tag->artist());
    fill(tags.album, tag->album());
    fill(tags.comment, tag->comment());
    fill(tags.genre, tag->genre());
    if (tags.year.empty() && tag->year() != 0) {
        tags.year = std::to_string(tag->year());
    }
}

// The file of the format, reading the stream (which it does not own). Without its audio
// properties only the tags are read, from the file's head and tail.
std::unique_ptr<TagLib::File> OpenFormat(Format format, TagLib::IOStream* stream, bool properties) {
    auto* frames = TagLib::ID3v2::FrameFactory::instance();
    const auto kStyle =
        properties ? TagLib::AudioProperties::Average : TagLib::AudioProperties::Fast;
    switch (format) {
    case Format::Mpeg:
        return std::make_unique<TagLib::MPEG::File>(stream, frames, properties, kStyle);
    case Format::Flac:
        return std::make_unique<TagLib::FLAC::File>(stream, frames, properties, kStyle);
    case Format::OggVorbis:
        return std::make_unique<TagLib::Ogg::Vorbis::File>(stream, properties, kStyle);
    case Format::Opus:
        return std::make_unique<TagLib::Ogg::Opus::File>(stream, properties, kStyle);
    case Format::Mp4:
        return std::make_unique<TagLib::MP4::File>(stream, properties, kStyle);
    case Format::Asf:
        return std::make_unique<TagLib::ASF::File>(stream, properties, kStyle);
    case Format::Ape:
        return std::make_unique<TagLib::APE::File>(stream, properties, kStyle);
    case Format::Wav:
        return std::make_unique<TagLib::RIFF::WAV::File>(stream, properties, kStyle);
    case Format::Aiff:
        return std::make_unique<TagLib::RIFF::AIFF::File>(stream, properties, kStyle);
    }
    return nullptr;
}

} // namespace

bool AudioTags::Empty() const {
    return title.empty() && artist.empty() && album.empty() && comment.empty() && year.empty() &&
           genre.empty();
}

bool IsAudioFileName(std::string_view name) {
    return FormatOf(name) != nullptr;
}

AudioReadResult ReadAudioTags(int folderFd, const char* name, bool withLength) {
    SetUpTagLibOnce();
    AudioReadResult result;
    const FormatExtension* format = FormatOf(name);
    FileDescriptor fd = OpenRegularFileAt(folderFd, name);
    if (format == nullptr || !fd.valid()) {
        result.outcome = AudioRead::Unreadable;
        return result;
    }
    // The stream closes the descriptor it is given.
    TagLib::FileStream stream(fd.Release(), true);
    const std::unique_ptr<TagLib::File> file = OpenFormat(format->format, &stream, withLength);
    if (file == nullptr || !file->isValid()) {
        result.outcome = AudioRead::Unreadable;
        return result;
    }
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file.get())) {
        // ID3v2 before APE; ID3v1 is the program's own reader's.
        FillEmptyFields(result.tags, mpeg->ID3v2Tag());
        FillEmptyFields(result.tags, mpeg->APETag());
    } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file.get())) {
        // A WAV file's tag() is its ID3v2 tag alone; most carry a RIFF INFO list instead.
        FillEmptyFields(result.tags, wav->ID3v2Tag());
        FillEmptyFields(result.tags, wav->InfoTag());
    } else {
        FillEmptyFields(result.tags, file->tag());
    }
    if (withLength) {
        if (const TagLib::AudioProperties* audio = file->audioProperties();
            audio != nullptr && audio->lengthInMilliseconds() > 0) {
            result.seconds = audio->lengthInMilliseconds() / 1000.0;
        }
    }
    return result;
}

} // namespace kartotex
