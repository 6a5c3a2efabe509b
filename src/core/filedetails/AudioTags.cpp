#include "core/filedetails/AudioTags.h"

#include "core/base/Cp1250.h"
#include "core/base/Files.h"
#include "core/base/TextRules.h"
#include "core/filedetails/BlockCacheStream.h"
#include "core/filedetails/DetailText.h"
#include "core/filedetails/FileWindow.h"
#include "core/filedetails/Id3v2Fields.h"
#include "core/filedetails/Mp4Fields.h"
#include "core/filedetails/VorbisCommentFields.h"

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
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <array>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <utility>

namespace kartotex {
namespace {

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

// The type of the one argument of a const method.
template <typename Method> struct ArgumentOf;
template <typename Class, typename Argument> struct ArgumentOf<bool (Class::*)(Argument) const> {
    using Type = Argument;
};

// ID3v2 frames made only as far as the six fields need: any other frame (a picture, the
// encoder's settings, a user's text) is kept as TagLib's unknown frame, its bytes unparsed.
class SixFieldFrames final : public TagLib::ID3v2::FrameFactory {
    // TagLib lets only its own factory name the type of a frame's header, so it is taken from
    // the method that decides which frames are made.
    using HeaderPointer = ArgumentOf<decltype(&SixFieldFrames::updateFrame)>::Type;

  protected:
    bool updateFrame(HeaderPointer header) const override {
        // Older frames get their current names (TYER is TDRC now) before they are chosen.
        if (!FrameFactory::updateFrame(header)) {
            return false;
        }
        const TagLib::ByteVector id = header->frameID();
        return id == "TIT2" || id == "TPE1" || id == "TALB" || id == "COMM" || id == "TDRC" ||
               id == "TCON";
    }
};

TagLib::ID3v2::FrameFactory* Id3v2Frames() {
    static SixFieldFrames frames;
    return &frames;
}

void SetUpTagLibOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        static SilentDebugListener listener;
        static Cp1250Id3v1Texts id3v1Texts;
        TagLib::setDebugListener(&listener);
        TagLib::ID3v1::Tag::setStringHandler(&id3v1Texts);
    });
}

// A text as a record keeps it.
std::string RecordText(const TagLib::String& text) {
    return DetailText(text.to8Bit(true));
}

// Fills the fields still empty from `tag`, so an earlier tag wins field by field. A field already
// filled is not asked for: each costs TagLib a look-up and a conversion.
void FillEmptyFields(AudioTags& tags, const TagLib::Tag* tag) {
    if (tag == nullptr) {
        return;
    }
    const auto fill = [](std::string& field, const auto& text) {
        if (field.empty()) {
            field = RecordText(text());
        }
    };
    fill(tags.title, [tag] { return tag->title(); });
    fill(tags.artist, [tag] { return tag->artist(); });
    fill(tags.album, [tag] { return tag->album(); });
    fill(tags.comment, [tag] { return tag->comment(); });
    fill(tags.genre, [tag] { return tag->genre(); });
    if (tags.year.empty()) {
        if (const unsigned year = tag->year(); year != 0) {
            tags.year = std::to_string(year);
        }
    }
}

// The file of the format, reading the stream (which it does not own). Without its audio
// properties only the tags are read, from the file's head and tail.
std::unique_ptr<TagLib::File> OpenFormat(Format format, TagLib::IOStream* stream, bool properties) {
    auto* frames = Id3v2Frames();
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

// The fields through the program's own reader of the format, where it has one; none where it
// declines the file.
std::optional<AudioTags> ReadOwnFields(Format format, FileWindow& file) {
    switch (format) {
    case Format::Mpeg:
        return ReadId3v2Fields(file);
    case Format::Flac:
        return ReadFlacFields(file);
    case Format::OggVorbis:
        return ReadOggFields(file, OggCodec::Vorbis);
    case Format::Opus:
        return ReadOggFields(file, OggCodec::Opus);
    case Format::Mp4:
        return ReadMp4Fields(file);
    default:
        return std::nullopt;
    }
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
    const FileDescriptor fd = OpenRegularFileAt(folderFd, name);
    struct stat opened {};
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0) {
        AudioReadResult result;
        result.outcome = AudioRead::Unreadable;
        return result;
    }
    FileWindow file(fd.get(), static_cast<std::uint64_t>(opened.st_size));
    return ReadAudioTagsOf(file, name, withLength);
}

AudioReadResult ReadAudioTagsOf(FileWindow& file, std::string_view name, bool withLength) {
    const FormatExtension* format = FormatOf(name);
    if (!withLength && format != nullptr) {
        if (std::optional<AudioTags> own = ReadOwnFields(format->format, file)) {
            return {AudioRead::Read, std::move(*own), std::nullopt};
        }
    }
    return ReadAudioTagsThroughTagLib(file.fd(), file.length(), name, withLength);
}

std::optional<AudioTags> ReadOwnAudioFields(int fd, std::uint64_t length, std::string_view name) {
    const FormatExtension* format = FormatOf(name);
    FileWindow file(fd, length);
    return format != nullptr ? ReadOwnFields(format->format, file) : std::nullopt;
}

AudioReadResult ReadAudioTagsThroughTagLib(int fd, std::uint64_t length, std::string_view name,
                                           bool withLength) {
    SetUpTagLibOnce();
    AudioReadResult result;
    const FormatExtension* format = FormatOf(name);
    if (format == nullptr) {
        result.outcome = AudioRead::Unreadable;
        return result;
    }
    BlockCacheStream stream(fd, length);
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
