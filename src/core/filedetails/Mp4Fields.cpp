#include "core/filedetails/Mp4Fields.h"

#include "core/filedetails/DetailText.h"
#include "core/filedetails/FileWindow.h"
#include "core/filedetails/TagText.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace kartotex {
namespace {

// Deeper nesting than any real file has is left to TagLib.
constexpr int kDeepestAtom = 32;

std::uint64_t BigEndian(std::string_view bytes) {
    std::uint64_t value = 0;
    for (const char byte : bytes) {
        value = (value << 8) | static_cast<unsigned char>(byte);
    }
    return value;
}

// An atom's four-letter name as one number, so that a walk through thousands of atoms compares
// numbers; 0 for what is not four bytes long.
constexpr std::uint32_t AtomCode(std::string_view name) {
    std::uint32_t code = 0;
    if (name.size() == 4) {
        for (const char letter : name) {
            code = (code << 8) | static_cast<unsigned char>(letter);
        }
    }
    return code;
}

constexpr std::uint32_t kMeta = AtomCode("meta");
constexpr std::uint32_t kStsd = AtomCode("stsd");

// The atoms TagLib looks inside; "meta" and "stsd" have a few bytes of their own first.
bool IsContainer(std::uint32_t code) {
    static constexpr std::array<std::uint32_t, 11> kContainers{AtomCode("moov"),
                                                               AtomCode("udta"),
                                                               AtomCode("mdia"),
                                                               kMeta,
                                                               AtomCode("ilst"),
                                                               AtomCode("stbl"),
                                                               AtomCode("minf"),
                                                               AtomCode("moof"),
                                                               AtomCode("traf"),
                                                               AtomCode("trak"),
                                                               kStsd};
    for (const std::uint32_t container : kContainers) {
        if (code == container) {
            return true;
        }
    }
    return false;
}

// The path to the items: moov, udta, meta, ilst, the first of each name.
constexpr std::array<std::uint32_t, 4> kItemPath{AtomCode("moov"), AtomCode("udta"), kMeta,
                                                 AtomCode("ilst")};

enum Item : std::size_t { kTitle, kArtist, kAlbum, kComment, kDay, kGenre, kGenreNumber, kItems };
constexpr std::array<std::uint32_t, kItems> kItemNames{
    AtomCode("\251nam"), AtomCode("\251ART"), AtomCode("\251alb"), AtomCode("\251cmt"),
    AtomCode("\251day"), AtomCode("\251gen"), AtomCode("gnre")};

struct ItemPlace {
    std::uint64_t at = 0; // the atom's start
    std::uint64_t size = 0;
    std::size_t count = 0;
};

class AtomWalk {
  public:
    explicit AtomWalk(FileWindow& file) : file_(file) {}

    // Walks the atoms of the file as TagLib does; false where TagLib calls the file broken or
    // this reader is unsure.
    bool WalkFile();
    bool HasMovie() const { return movie_; }
    const std::array<ItemPlace, kItems>& items() const { return items_; }

  private:
    // Walks the atom at `at`, on the items' path at `depth` of it (or off it, -1); gives the
    // position TagLib is at after it, or none.
    std::optional<std::uint64_t> Walk(std::uint64_t at, int pathDepth, int nesting);

    FileWindow& file_;
    bool movie_ = false;
    std::array<ItemPlace, kItems> items_{};
};

bool AtomWalk::WalkFile() {
    std::uint64_t at = 0;
    while (at + 8 <= file_.length()) {
        const bool onPath = !movie_ && AtomCode(file_.Bytes(at + 4, 4)) == kItemPath[0];
        movie_ = movie_ || onPath;
        const std::optional<std::uint64_t> next = Walk(at, onPath ? 0 : -1, 0);
        if (!next) {
            return false;
        }
        at = *next;
    }
    return true;
}

std::optional<std::uint64_t> AtomWalk::Walk(std::uint64_t at, int pathDepth, int nesting) {
    const std::string_view header = file_.Bytes(at, 8);
    if (header.empty() || nesting > kDeepestAtom) {
        return std::nullopt;
    }
    std::uint64_t size = BigEndian(header.substr(0, 4));
    std::uint64_t inside = at + 8;
    if (size == 0) {
        size = file_.length() - at; // the last atom, up to the end
    } else if (size == 1) {
        const std::string_view large = file_.Bytes(at + 8, 8);
        if (large.empty() || BigEndian(large) > INT64_MAX) {
            return std::nullopt;
        }
        size = BigEndian(large);
        inside += 8;
    }
    const std::string_view name = header.substr(4, 4);
    for (const char c : name) {
        if ((c < ' ' || c > '~') && c != '\251') {
            return std::nullopt;
        }
    }
    if (size < 8) {
        return std::nullopt;
    }
    const std::uint32_t code = AtomCode(name);
    if (pathDepth == 4) {
        for (std::size_t item = 0; item < kItems; ++item) {
            if (code == kItemNames[item] && items_[item].count++ == 0) {
                items_[item].at = at;
                items_[item].size = size;
            }
        }
    }
    if (!IsContainer(code)) {
        return at + size;
    }
    if (code == kMeta) {
        // TagLib takes a meta atom without its version and flags, as QuickTime writes it, too;
        // such files are left to it.
        const std::uint32_t next = AtomCode(file_.Bytes(inside + 4, 4));
        for (const std::uint32_t child : {AtomCode("hdlr"), AtomCode("ilst"), AtomCode("mhdr"),
                                          AtomCode("ctry"), AtomCode("lang")}) {
            if (next == child) {
                return std::nullopt;
            }
        }
        inside += 4;
    } else if (code == kStsd) {
        inside += 8;
    }
    bool pathTaken = false;
    std::uint64_t child = inside;
    while (child < at + size) {
        int childDepth = -1;
        if (pathDepth >= 0 && pathDepth < 3) {
            const std::uint32_t childCode = AtomCode(file_.Bytes(child + 4, 4));
            if (!pathTaken && childCode == kItemPath[static_cast<std::size_t>(pathDepth) + 1]) {
                pathTaken = true;
                childDepth = pathDepth + 1;
            }
        } else if (pathDepth == 3) {
            childDepth = 4;
        }
        const std::optional<std::uint64_t> next = Walk(child, childDepth, nesting + 1);
        if (!next) {
            return std::nullopt;
        }
        child = *next;
    }
    return child;
}

// The one UTF-8 text of an item's data atoms as TagLib reads it; false when it holds several or
// is not plain. `anyType` takes data of any type (the genre's number), else UTF-8 text alone.
bool ItemData(FileWindow& file, const ItemPlace& place, bool anyType, std::string_view& value,
              bool& found) {
    found = false;
    if (place.count > 1) {
        return false; // TagLib's versions differ on which of two atoms of a name counts
    }
    if (place.size <= 8) {
        return true;
    }
    const std::uint64_t count = place.size - 8;
    if (place.at + place.size > file.length() || count > FileWindow::kCapacity) {
        return false;
    }
    const std::string_view data = file.Bytes(place.at + 8, static_cast<std::size_t>(count));
    if (data.empty()) {
        return false;
    }
    std::size_t at = 0;
    while (at < data.size()) {
        if (at + 12 > data.size()) {
            return false;
        }
        const std::uint64_t size = BigEndian(data.substr(at, 4));
        if (size < 12) {
            break; // TagLib stops at a short atom, keeping what it found
        }
        if (size < 16 || size > data.size() - at || data.substr(at + 4, 4) != "data") {
            return false;
        }
        const std::uint64_t type = BigEndian(data.substr(at + 8, 4));
        if (anyType || type == 1) {
            if (found) {
                return false;
            }
            found = true;
            value = data.substr(at + 16, static_cast<std::size_t>(size - 16));
        }
        at += static_cast<std::size_t>(size);
    }
    return true;
}

bool TextItem(FileWindow& file, const ItemPlace& place, std::string& out) {
    std::string_view value;
    bool found = false;
    std::string text;
    if (!ItemData(file, place, false, value, found) ||
        (found && !AppendDecoded(text, value, TextEncoding::Utf8))) {
        return false;
    }
    out = DetailText(std::move(text));
    return true;
}

} // namespace

std::optional<AudioTags> ReadMp4Fields(FileWindow& file) {
    AtomWalk walk(file);
    if (!walk.WalkFile() || !walk.HasMovie()) {
        return std::nullopt;
    }
    const auto& items = walk.items();
    AudioTags tags;
    std::string day;
    if (!TextItem(file, items[kTitle], tags.title) ||
        !TextItem(file, items[kArtist], tags.artist) ||
        !TextItem(file, items[kAlbum], tags.album) ||
        !TextItem(file, items[kComment], tags.comment) || !TextItem(file, items[kDay], day) ||
        !TextItem(file, items[kGenre], tags.genre)) {
        return std::nullopt;
    }
    if (items[kGenreNumber].count > 0) {
        std::string_view number;
        bool found = false;
        if (items[kGenre].count > 0 || !ItemData(file, items[kGenreNumber], true, number, found)) {
            return std::nullopt; // both: which one TagLib keeps depends on its version
        }
        if (found) {
            if (number.size() < 2) {
                return std::nullopt;
            }
            const auto index = static_cast<long>(BigEndian(number.substr(0, 2)));
            if (index > 0 && index < 0x8000) {
                tags.genre = DetailText(GenreName(index - 1));
            } else if (index >= 0x8000) {
                return std::nullopt; // negative as TagLib's short
            }
        }
    }
    const std::optional<TagNumber> year = ReadTagNumber(day);
    if (!year) {
        return std::nullopt;
    }
    tags.year = YearText(year->value);
    return tags;
}

} // namespace kartotex
