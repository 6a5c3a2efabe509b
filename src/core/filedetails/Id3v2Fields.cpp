#include "core/filedetails/Id3v2Fields.h"

#include "core/filedetails/DetailText.h"
#include "core/filedetails/FileWindow.h"
#include "core/filedetails/TagText.h"
#include "core/filedetails/TailTags.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kartotex {
namespace {

constexpr std::size_t kTagHeaderSize = 10;
// A tag unsynchronised as a whole is decoded whole before its frames can be found; a longer one
// is left to TagLib.
constexpr std::uint64_t kLongestUnsynchronisedTag = 4 * 1024 * 1024;

unsigned Byte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t BigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        value = (value << 8) | Byte(bytes, at);
    }
    return value;
}

bool IsSyncSafe(std::string_view bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) != 0; });
}

std::uint32_t SyncSafeValue(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        value = (value << 7) | Byte(bytes, at);
    }
    return value;
}

// Every 0xFF 0x00 of unsynchronised bytes back to 0xFF.
void Resynchronise(std::string_view from, std::string& to) {
    to.clear();
    for (std::size_t at = 0; at < from.size(); ++at) {
        to += from[at];
        if (from[at] == '\xFF' && at + 1 < from.size() && from[at + 1] == '\0') {
            ++at;
        }
    }
}

// The bytes of the tag after its header: in the file, or decoded in memory when the whole tag was
// unsynchronised.
class TagBody {
  public:
    TagBody(FileWindow& file, std::uint64_t size) : file_(&file), size_(size) {}

    void Decoded(std::string_view bytes) {
        file_ = nullptr;
        memory_ = bytes;
        size_ = bytes.size();
    }

    std::uint64_t size() const { return size_; }
    bool InMemory() const { return file_ == nullptr; }

    // Exactly `count` bytes at `at`; empty when the tag holds fewer there.
    std::string_view At(std::uint64_t at, std::size_t count) {
        if (count == 0 || at > size_ || count > size_ - at) {
            return {};
        }
        return file_ != nullptr ? file_->Bytes(kTagHeaderSize + at, count)
                                : memory_.substr(static_cast<std::size_t>(at), count);
    }

  private:
    FileWindow* file_;
    std::string_view memory_;
    std::uint64_t size_;
};

enum Slot : std::size_t { kTitle, kArtist, kAlbum, kComment, kYear, kGenre, kSlots, kNone };

// The field a frame holds, with the names older versions give them as TagLib renames them.
Slot SlotOf(std::string_view id, unsigned version) {
    struct Name {
        const char* id;
        Slot slot;
    };
    static constexpr std::array kVersion2{Name{"TT2", kTitle}, Name{"TP1", kArtist},
                                          Name{"TAL", kAlbum}, Name{"COM", kComment},
                                          Name{"TYE", kYear},  Name{"TCO", kGenre}};
    static constexpr std::array kLater{
        Name{"TIT2", kTitle}, Name{"TPE1", kArtist}, Name{"TALB", kAlbum}, Name{"COMM", kComment},
        Name{"TDRC", kYear},  Name{"TCON", kGenre},  Name{"TYER", kYear},  Name{"TRDC", kYear}};
    if (version == 2) {
        for (const Name& name : kVersion2) {
            if (id == name.id) {
                return name.slot;
            }
        }
        return kNone;
    }
    for (const Name& name : kLater) {
        if (id == name.id) {
            // TYER is the year of 2.3 only, TRDC an old misspelling taken in 2.4 only.
            const bool wrongVersion =
                (id == "TYER" && version != 3) || (id == "TRDC" && version != 4);
            return wrongVersion ? kNone : name.slot;
        }
    }
    return kNone;
}

bool IsFrameIdCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// TagLib's test of the frame that should follow a 2.4 frame, to tell a size written the 2.3 way:
// sure only without a '0', which its versions disagree on.
enum class FollowingId { Valid, Invalid, Unsure };
FollowingId FollowingIdOf(std::string_view id) {
    if (id.size() != 4 || !std::all_of(id.begin(), id.end(), IsFrameIdCharacter)) {
        return FollowingId::Invalid;
    }
    return id.find('0') == std::string_view::npos ? FollowingId::Valid : FollowingId::Unsure;
}

std::string_view Delimiter(unsigned encoding) {
    return encoding == 1 || encoding == 2 ? std::string_view("\0\0", 2) : std::string_view("\0", 1);
}

// The first delimiter at a multiple of `align` from `from`; npos without one.
std::size_t FindDelimiter(std::string_view bytes, std::size_t from, unsigned encoding) {
    const std::string_view delimiter = Delimiter(encoding);
    for (std::size_t at = from; at + delimiter.size() <= bytes.size(); at += delimiter.size()) {
        if (bytes.substr(at, delimiter.size()) == delimiter) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The one value of a text frame; false when it holds several or is malformed.
bool TextFrameValue(std::string_view data, std::string& value) {
    value.clear();
    if (data.size() < 2) {
        return true;
    }
    const unsigned encoding = Byte(data, 0);
    if (encoding > 3) {
        return false;
    }
    const std::size_t align = Delimiter(encoding).size();
    std::size_t length = data.size() - 1;
    while (length > 0 && data[length] == '\0') {
        --length;
    }
    length += length % align;
    const std::string_view body = data.substr(1, length);
    std::string_view only;
    std::size_t from = 0;
    while (from < body.size()) {
        const std::size_t end = std::min(FindDelimiter(body, from, encoding), body.size());
        if (end > from) {
            if (!only.empty()) {
                return false;
            }
            only = body.substr(from, end - from);
        }
        from = end + align;
    }
    return AppendDecoded(value, only, static_cast<TextEncoding>(encoding));
}

// The text of a comment frame and whether its description is empty; false when malformed.
bool CommentFrameValue(std::string_view data, std::string& text, bool& noDescription) {
    text.clear();
    noDescription = true;
    if (data.size() < 5) {
        return true;
    }
    const unsigned encoding = Byte(data, 0);
    if (encoding > 3) {
        return false;
    }
    const std::string_view rest = data.substr(4);
    const std::size_t split = FindDelimiter(rest, 0, encoding);
    const std::size_t textAt = split + Delimiter(encoding).size();
    if (split == std::string_view::npos || textAt >= rest.size()) {
        return true; // no text after a description: TagLib takes neither
    }
    std::string description;
    const std::string_view describing = rest.substr(0, split);
    if (encoding != 1 || describing.size() >= 2) {
        if (!AppendDecoded(description, describing, static_cast<TextEncoding>(encoding))) {
            return false;
        }
    }
    noDescription = description.empty();
    return AppendDecoded(text, rest.substr(textAt), static_cast<TextEncoding>(encoding));
}

// The genre of a TCON value as TagLib gives it: "(17)" and "17" are ID3v1's numbers; false when
// the value makes more than one genre or is not plain.
bool GenreOf(std::string raw, unsigned version, std::string& genre) {
    genre.clear();
    if (raw.starts_with('(') && raw.find(')') != std::string::npos) {
        if (version == 4) {
            return false;
        }
        const std::size_t end = raw.find(')');
        const std::string text = raw.substr(end + 1);
        const std::optional<TagNumber> number =
            ReadTagNumber(std::string_view(raw).substr(1, end - 1));
        if (!number) {
            return false;
        }
        const bool numbered = number->whole && number->value <= 255;
        if (numbered && GenreName(number->value) != text) {
            if (!text.empty()) {
                return false; // a number and a name: two genres
            }
            raw = raw.substr(1, end - 1);
        } else {
            raw = text;
        }
    }
    if (raw.empty()) {
        return true;
    }
    const std::optional<TagNumber> number = ReadTagNumber(raw);
    if (!number) {
        return false;
    }
    genre = number->whole && number->value <= 255 ? GenreName(number->value) : raw;
    return true;
}

class FrameWalk {
  public:
    FrameWalk(TagBody& body, unsigned version, bool unsynchronisedFrames)
        : body_(body), version_(version), unsynchronisedFrames_(unsynchronisedFrames) {}

    // Reads the frames from `at` up to `end`; false when the tag is declined.
    bool Walk(std::uint64_t at, std::uint64_t end);
    AudioTags Fields() const;

  private:
    bool TakeFrame(Slot slot, std::string_view data);

    TagBody& body_;
    unsigned version_;
    bool unsynchronisedFrames_;
    std::array<bool, kSlots> taken_{};
    std::array<std::string, kSlots> values_;
    bool commentSettled_ = false; // a comment without description was found
    std::string scratch_, decoded_;
};

bool FrameWalk::Walk(std::uint64_t at, std::uint64_t end) {
    const std::size_t headerSize = version_ == 2 ? 6 : 10;
    if (end < headerSize) {
        return false; // TagLib would read past the tag's bytes
    }
    while (at < end - headerSize) {
        const std::string_view header = body_.At(at, headerSize);
        if (header.empty()) {
            return false;
        }
        if (header[0] == '\0') {
            break; // padding
        }
        const std::string_view id = header.substr(0, version_ == 2 ? 3 : 4);
        const std::string_view sizeBytes = header.substr(id.size(), id.size());
        std::uint64_t size = 0;
        unsigned flags = 0;
        if (version_ == 4) {
            if (!IsSyncSafe(sizeBytes)) {
                return false;
            }
            size = SyncSafeValue(sizeBytes);
            if (size > 127 && FollowingIdOf(body_.At(at + size + 10, 4)) != FollowingId::Valid) {
                // TagLib takes a size written the 2.3 way where that is followed by a frame.
                const std::uint32_t plain = BigEndian(sizeBytes);
                if (FollowingIdOf(body_.At(at + plain + 10, 4)) != FollowingId::Invalid) {
                    return false;
                }
            }
        } else {
            size = BigEndian(sizeBytes);
        }
        if (version_ != 2) {
            flags = Byte(header, 9);
        }
        const bool lengthIndicated = version_ == 4 && (flags & 0x01) != 0;
        if (size <= (lengthIndicated ? 4U : 0U) || size > body_.size() - at) {
            break; // TagLib stops at a frame it cannot take, keeping the frames before it
        }
        if (version_ == 3 && id[3] == '\0') {
            return false; // 2.2 frames inside a 2.3 tag
        }
        if (!std::all_of(id.begin(), id.end(), IsFrameIdCharacter)) {
            break;
        }
        if (version_ == 2 && id == "TRD") {
            return false; // a 2.2 date that TagLib's versions take differently
        }
        const Slot slot = SlotOf(id, version_);
        if (slot != kNone) {
            const unsigned unusual = version_ == 3 ? 0xE0 : version_ == 4 ? 0x4D : 0;
            if ((flags & unusual) != 0) {
                return false; // compressed, encrypted or grouped
            }
            const std::uint64_t dataAt = at + headerSize;
            const auto count = static_cast<std::size_t>(std::min(size, body_.size() - dataAt));
            if (!body_.InMemory() && count > FileWindow::kCapacity) {
                return false;
            }
            std::string_view data = body_.At(dataAt, count);
            if (count > 0 && data.empty()) {
                return false;
            }
            if (version_ == 4 && (unsynchronisedFrames_ || (flags & 0x02) != 0)) {
                Resynchronise(data, decoded_);
                data = decoded_;
            }
            if (!TakeFrame(slot, data)) {
                return false;
            }
        }
        at += size + headerSize;
    }
    return true;
}

bool FrameWalk::TakeFrame(Slot slot, std::string_view data) {
    if (slot == kComment) {
        // The first comment without a description, else the first comment.
        if (commentSettled_) {
            return true;
        }
        bool noDescription = false;
        if (!CommentFrameValue(data, scratch_, noDescription)) {
            return false;
        }
        if (noDescription || !taken_[kComment]) {
            values_[kComment] = scratch_;
            taken_[kComment] = true;
            commentSettled_ = noDescription;
        }
        return true;
    }
    if (taken_[slot]) {
        return true; // the first frame of a field is its value
    }
    taken_[slot] = true;
    if (!TextFrameValue(data, scratch_)) {
        return false;
    }
    if (slot == kGenre) {
        return GenreOf(scratch_, version_, values_[kGenre]);
    }
    if (slot == kYear) {
        const std::optional<TagNumber> year =
            ReadTagNumber(std::string_view(scratch_).substr(0, 4));
        if (!year) {
            return false;
        }
        values_[kYear] = YearText(year->value);
        return true;
    }
    values_[slot] = scratch_;
    return true;
}

AudioTags FrameWalk::Fields() const {
    AudioTags tags;
    tags.title = DetailText(values_[kTitle]);
    tags.artist = DetailText(values_[kArtist]);
    tags.album = DetailText(values_[kAlbum]);
    tags.comment = DetailText(values_[kComment]);
    tags.year = values_[kYear];
    tags.genre = DetailText(values_[kGenre]);
    return tags;
}

} // namespace

std::optional<AudioTags> ReadId3v2Fields(FileWindow& file) {
    const std::string_view header = file.Bytes(0, kTagHeaderSize);
    if (header.empty() || !header.starts_with("ID3")) {
        return std::nullopt;
    }
    const unsigned version = Byte(header, 3);
    const unsigned flags = Byte(header, 5);
    const std::string_view sizeBytes = header.substr(6, 4);
    if (version < 2 || version > 4 || !IsSyncSafe(sizeBytes)) {
        return std::nullopt;
    }
    const bool unsynchronised = (flags & 0x80) != 0;
    const bool extended = (flags & 0x40) != 0; // compression in 2.2
    const bool footer = (flags & 0x10) != 0;
    if (extended && version != 4) {
        return std::nullopt;
    }
    const std::uint64_t declared = SyncSafeValue(sizeBytes);
    TagBody body(file, std::min(declared, file.length() - kTagHeaderSize));
    std::string decoded;
    if (unsynchronised && version <= 3) {
        if (body.size() > kLongestUnsynchronisedTag) {
            return std::nullopt;
        }
        std::string raw;
        raw.reserve(static_cast<std::size_t>(body.size()));
        while (raw.size() < body.size()) {
            const std::string_view piece =
                body.At(raw.size(), static_cast<std::size_t>(std::min<std::uint64_t>(
                                        FileWindow::kCapacity, body.size() - raw.size())));
            if (piece.empty()) {
                return std::nullopt;
            }
            raw += piece;
        }
        Resynchronise(raw, decoded);
        body.Decoded(decoded);
    }
    FrameWalk frames(body, version, unsynchronised && version == 4);
    if (declared != 0) {
        std::uint64_t at = 0;
        if (extended) {
            const std::string_view size = body.At(0, 4);
            if (size.empty()) {
                return std::nullopt;
            }
            const std::uint64_t extendedSize =
                IsSyncSafe(size) ? SyncSafeValue(size) : BigEndian(size);
            at = extendedSize <= body.size() ? extendedSize : 0;
        }
        const std::uint64_t end = footer && body.size() >= 10 ? body.size() - 10 : body.size();
        if (!frames.Walk(at, end)) {
            return std::nullopt;
        }
    }
    // TagLib reads an APE tag after the ID3v2 tag.
    if (EndsWithApeTag(file).value_or(true)) {
        return std::nullopt;
    }
    return frames.Fields();
}

} // namespace kartotex
