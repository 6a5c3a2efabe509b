#include "core/filedetails/VorbisCommentFields.h"

#include "core/filedetails/DetailText.h"
#include "core/filedetails/FileWindow.h"
#include "core/filedetails/TagText.h"
#include "core/filedetails/TailTags.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartotex {
namespace {

// A comment packet spanning more than this (pictures kept as comments) is left to TagLib.
constexpr std::size_t kLongestCommentPacket = 4 * 1024 * 1024;

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::uint32_t BigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (const char byte : bytes) {
        value = (value << 8) | static_cast<unsigned char>(byte);
    }
    return value;
}

// The keys read, in TagLib's order of looking: DESCRIPTION before COMMENT, DATE before YEAR.
enum Key : std::size_t {
    kTitle,
    kArtist,
    kAlbum,
    kDescription,
    kComment,
    kDate,
    kYear,
    kGenre,
    kKeys
};
constexpr std::array<std::string_view, kKeys> kKeyNames{"TITLE",   "ARTIST", "ALBUM", "DESCRIPTION",
                                                        "COMMENT", "DATE",   "YEAR",  "GENRE"};

// Whether a comment's name is the key, in any letter case (ASCII only, as TagLib compares).
bool IsKey(std::string_view name, std::string_view key) {
    if (name.size() != key.size()) {
        return false;
    }
    for (std::size_t at = 0; at < name.size(); ++at) {
        const char c =
            name[at] >= 'a' && name[at] <= 'z' ? static_cast<char>(name[at] - 32) : name[at];
        if (c != key[at]) {
            return false;
        }
    }
    return true;
}

struct Values {
    std::array<std::string, kKeys> first;
    std::array<std::size_t, kKeys> count{};
};

// The only value of a key; false when it has several, which TagLib joins.
bool OnlyValue(const Values& values, Key key, std::string& out) {
    if (values.count[key] > 1) {
        return false;
    }
    out = DetailText(values.first[key]);
    return true;
}

// The fields of a comment block (vendor, then "KEY=value" entries) as TagLib reads them.
std::optional<AudioTags> ParseComments(std::string_view data) {
    if (data.size() < 8) {
        return std::nullopt;
    }
    std::uint64_t at = 4 + static_cast<std::uint64_t>(LittleEndian32(data, 0));
    if (at + 4 > data.size()) {
        return std::nullopt;
    }
    const std::uint32_t entries = LittleEndian32(data, static_cast<std::size_t>(at));
    at += 4;
    Values values;
    if (entries <= (data.size() - 8) / 4) {
        for (std::uint32_t entry = 0; entry < entries && at + 4 <= data.size(); ++entry) {
            const std::uint32_t length = LittleEndian32(data, static_cast<std::size_t>(at));
            at += 4;
            if (at + length > UINT32_MAX) {
                return std::nullopt; // TagLib's position would wrap around
            }
            if (at + length > data.size()) {
                break;
            }
            const std::string_view text = data.substr(static_cast<std::size_t>(at), length);
            at += length;
            const std::size_t equals = text.find('=');
            if (equals == std::string_view::npos || equals == 0) {
                continue;
            }
            const std::string_view name = text.substr(0, equals);
            const std::string_view value = text.substr(equals + 1);
            for (std::size_t key = 0; key < kKeys; ++key) {
                if (!IsKey(name, kKeyNames[key])) {
                    continue;
                }
                std::string text;
                if (!AppendDecoded(text, value, TextEncoding::Utf8)) {
                    return std::nullopt;
                }
                if (!text.empty() && values.count[key]++ == 0) {
                    values.first[key] = std::move(text);
                }
            }
        }
    }
    AudioTags tags;
    const Key comment = values.count[kDescription] > 0 ? kDescription : kComment;
    if (!OnlyValue(values, kTitle, tags.title) || !OnlyValue(values, kArtist, tags.artist) ||
        !OnlyValue(values, kAlbum, tags.album) || !OnlyValue(values, comment, tags.comment) ||
        !OnlyValue(values, kGenre, tags.genre)) {
        return std::nullopt;
    }
    const Key year = values.count[kDate] > 0 ? kDate : kYear;
    const std::optional<TagNumber> number = ReadTagNumber(values.first[year]);
    if (!number) {
        return std::nullopt;
    }
    tags.year = YearText(number->value);
    return tags;
}

// What TagLib keeps of an Ogg page: the packets it holds (the first may continue one begun on an
// earlier page, the last may go on in the next) and where its bytes are.
struct OggPage {
    std::uint64_t dataAt = 0;
    std::uint32_t firstPacket = 0;
    std::array<std::uint32_t, 255> packetSizes{};
    std::uint32_t packets = 0;
    bool lastCompleted = true;

    std::uint32_t NextPacket() const { return firstPacket + packets - (lastCompleted ? 0 : 1); }
    std::uint64_t PacketAt(std::uint32_t index) const {
        std::uint64_t at = dataAt;
        for (std::uint32_t i = 0; i < index; ++i) {
            at += packetSizes[i];
        }
        return at;
    }
};

// Reads the pages up to the end of packet `last`, as TagLib does before it reads the packet; false
// where TagLib fails (a page not where the one before ends, the stream's last page, a page cut).
bool ReadPages(FileWindow& file, std::uint32_t last, std::vector<OggPage>& pages) {
    std::uint64_t at = 0;
    std::uint32_t nextPacket = 0;
    std::uint64_t spanned = 0;
    while (nextPacket <= last) {
        const std::string_view header = file.Bytes(at, 27);
        if (header.empty() || !header.starts_with("OggS")) {
            return false;
        }
        const auto flags = static_cast<unsigned char>(header[5]);
        const auto segmentCount = static_cast<unsigned char>(header[26]);
        const std::string_view segments = segmentCount > 0 ? file.Bytes(at + 27, segmentCount) : "";
        if ((flags & 0x04) != 0 || segments.empty()) {
            return false;
        }
        OggPage& page = pages.emplace_back();
        page.dataAt = at + 27 + segmentCount;
        page.firstPacket = nextPacket;
        std::uint32_t pageSize = 0, packetSize = 0;
        for (const char segment : segments) {
            const auto size = static_cast<unsigned char>(segment);
            pageSize += size;
            packetSize += size;
            if (size < 255) {
                page.packetSizes[page.packets++] = packetSize;
                packetSize = 0;
            }
        }
        if (packetSize > 0) {
            page.packetSizes[page.packets++] = packetSize;
            page.lastCompleted = false;
        }
        spanned += pageSize;
        if (page.dataAt + pageSize > file.length() || spanned > kLongestCommentPacket) {
            return false;
        }
        nextPacket = page.NextPacket();
        at = page.dataAt + pageSize;
    }
    return true;
}

// Packet `index` as TagLib puts it together from the pages read.
bool Packet(FileWindow& file, const std::vector<OggPage>& pages, std::uint32_t index,
            std::string& packet) {
    packet.clear();
    std::size_t page = 0;
    while (page < pages.size() && (index < pages[page].firstPacket ||
                                   index >= pages[page].firstPacket + pages[page].packets)) {
        ++page;
    }
    if (page == pages.size()) {
        return false;
    }
    const auto append = [&](std::size_t onPage, std::uint32_t piece) {
        const std::uint32_t size = pages[onPage].packetSizes[piece];
        const std::string_view bytes = file.Bytes(pages[onPage].PacketAt(piece), size);
        packet.append(bytes);
        return size == 0 || !bytes.empty();
    };
    if (!append(page, index - pages[page].firstPacket)) {
        return false;
    }
    while (pages[page].NextPacket() <= index) {
        if (++page == pages.size() || !append(page, 0)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<AudioTags> ReadFlacFields(FileWindow& file) {
    const std::string_view magic = file.Bytes(0, 4);
    // A FLAC stream after an ID3v2 tag or garbage is searched for by TagLib; an ID3v1 tag at the
    // end fills what the comments leave empty.
    if (magic != "fLaC" || EndsWithId3v1(file).value_or(true)) {
        return std::nullopt;
    }
    constexpr unsigned kStreamInfo = 0, kPadding = 1, kSeekTable = 3, kVorbisComment = 4;
    std::uint64_t at = 4;
    std::uint64_t commentsAt = 0;
    std::uint32_t commentsSize = 0;
    for (bool first = true, last = false; !last; first = false) {
        const std::string_view header = file.Bytes(at, 4);
        if (header.empty()) {
            return std::nullopt;
        }
        const unsigned type = static_cast<unsigned char>(header[0]) & 0x7F;
        last = (static_cast<unsigned char>(header[0]) & 0x80) != 0;
        const std::uint32_t size = BigEndian(header.substr(1));
        // TagLib calls the file unreadable for each of these.
        if ((first && type != kStreamInfo) ||
            (size == 0 && type != kPadding && type != kSeekTable) ||
            at + 4 + size > file.length()) {
            return std::nullopt;
        }
        if (type == kVorbisComment && commentsSize == 0) {
            commentsAt = at + 4;
            commentsSize = size;
        }
        at += 4 + size;
    }
    if (commentsSize == 0) {
        return AudioTags{};
    }
    if (commentsSize > FileWindow::kCapacity) {
        return std::nullopt;
    }
    return ParseComments(file.Bytes(commentsAt, commentsSize));
}

std::optional<AudioTags> ReadOggFields(FileWindow& file, OggCodec codec) {
    std::vector<OggPage> pages;
    if (!ReadPages(file, 1, pages)) {
        return std::nullopt;
    }
    std::string packet;
    if (codec == OggCodec::Opus) {
        if (!Packet(file, pages, 0, packet) || !packet.starts_with("OpusHead")) {
            return std::nullopt;
        }
    }
    const std::string_view header = codec == OggCodec::Opus ? "OpusTags" : "\x03vorbis";
    if (!Packet(file, pages, 1, packet) || !packet.starts_with(header)) {
        return std::nullopt;
    }
    return ParseComments(std::string_view(packet).substr(header.size()));
}

} // namespace kartotex
