#pragma once
// The byte form of one item in the data file: 18 fields, each followed by 0xFF, the last by 0xFE.

#include "core/store/CdItem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kartotex {

class ItemView;

inline constexpr char kFieldSeparator = static_cast<char>(0xFF);
inline constexpr char kItemTerminator = static_cast<char>(0xFE);

// Far longer than the 18 texts of any item a scan or an edit makes; a longer run of bytes
// without a terminator is damage, which a reader skips rather than holds.
inline constexpr std::size_t kLongestItem = std::size_t{1} << 20;

// Fields 3 to 18, the texts, in the order the data file holds them.
enum class TextField : std::size_t {
    Comment,
    ActualName,
    Location,
    Key,
    Relationship,
    ParentKey,
    DisplayText,
    Created,
    Modified,
    Accessed,
    Album,
    Artist,
    Mp3Comment,
    Genre,
    Title,
    Year,
};
inline constexpr std::size_t kTextFieldCount = 16;

// An item as its bytes in the data file hold it: the texts are views of those bytes, in the
// code page of the catalogue.
struct StoredItem {
    bool isFile = false;
    std::uint64_t size = 0;
    std::array<std::string_view, kTextFieldCount> texts;

    std::string_view Text(TextField field) const { return texts[static_cast<std::size_t>(field)]; }
};

// The number of bytes WriteCdItem appends for the item.
std::size_t ItemDataLength(const CdItem& item);
std::size_t ItemDataLength(const ItemView& item);

// The most bytes WriteCdItem can make for the item, told without converting its texts.
std::size_t ItemDataBound(const CdItem& item);
std::size_t ItemDataBound(const ItemView& item);

// Writes the item's bytes, in the code page of the catalogue, at `out`, which has room for
// ItemDataBound bytes, and returns their end. Every writer of items makes them here.
char* WriteCdItem(char* out, const CdItem& item);
char* WriteCdItem(char* out, const ItemView& item);

// Writes rows of one item table one after another into one buffer. Neighbouring rows share the
// bytes of an equal text (a folder's location, a date, the parent key) and a display text shares
// those of its row's name: such a text is copied from where this writer last wrote it instead of
// encoded again, so the bytes it wrote must stay where they are while it is used.
class ItemRunWriter {
  public:
    // Writes the row at `out` when ItemDataBound bytes fit before `end`, and returns the end of
    // its bytes; returns nullptr, writing nothing, when they do not. Reads the row's texts once.
    char* WriteWithin(char* out, const char* end, const ItemView& item);

  private:
    // A text this writer wrote: where its UTF-8 was read and where its bytes went.
    struct Written {
        const char* text = nullptr;
        std::size_t textSize = 0;
        const char* bytes = nullptr;
        std::size_t size = 0;

        // Whether `utf8` is this very text: the same bytes in the same place.
        bool Holds(std::string_view utf8) const {
            return !utf8.empty() && utf8.data() == text && utf8.size() == textSize;
        }
    };
    std::array<Written, kTextFieldCount> last_{};
};

// Appends the item's bytes to `out`.
void WriteCdItem(std::string& out, const CdItem& item);
void WriteCdItem(std::string& out, const ItemView& item);

// Splits one item's bytes in the data file, the final 0xFE left off. The is-file flag is the
// first byte being "1", the size the SizeFieldValue of its field. False when the bytes do not
// hold exactly 18 fields: missing fields are then empty, and separators beyond the 17th belong
// to the Year.
bool SplitCdItem(std::string_view bytes, StoredItem& item);

// Whether `bytes`, which SplitCdItem split soundly into `item`, are exactly the bytes WriteCdItem
// makes for the row read from them (final 0xFE left off on both sides). The texts always read
// back as they were; the is-file flag and the size must be written as the writer writes them.
bool WrittenAsStored(std::string_view bytes, const StoredItem& item);

// SplitCdItem with the texts decoded into `item` (whose pictures are left as they are).
bool ParseCdItem(std::string_view bytes, CdItem& item);

// The number of decimal digits of the size as the data file writes it.
std::size_t SizeFieldLength(std::uint64_t size);

} // namespace kartotex
