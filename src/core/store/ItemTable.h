#pragma once
// The rows of the record in memory, with the indexes every look-up goes through: keys find
// their row through a key index and folders find the rows they hold through a location index.
// Rows change only through the calls below, so the indexes, the live count and the stored
// length always agree with the rows.
//
// A row is compact: its texts lie in one text arena of the table, a location is a number in the
// table's list of distinct locations, and MP3 texts are kept only for rows that have some. Rows
// are read through ItemView; the views and texts it gives stay valid until Clear (a changed text
// is stored anew, the old bytes stay).

#include "core/base/ChunkedVector.h"
#include "core/store/CdItem.h"
#include "core/store/CdItemFormat.h"
#include "core/store/StoredBlock.h"
#include "core/store/TextArena.h"
#include "core/store/TextIndex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kartotex {

class ItemView;

struct Mp3Texts {
    std::string_view Title;
    std::string_view Artist;
    std::string_view Album;
    std::string_view Comment;
    std::string_view Year;
    std::string_view Genre;
};

// An item read from the data file with its texts decoded, as a load hands it to the table.
struct DecodedItem {
    bool isFile = false;
    std::uint64_t size = 0;
    std::array<std::string_view, kTextFieldCount> texts; // UTF-8, in the order of TextField
    // Bit i set: text field i is stored exactly as in the row appended before, whose text the
    // new row shares; texts[i] is then not read. Never set for the first row.
    std::uint32_t sameAsPrevious = 0;
    std::size_t storedTextBytes = 0; // the bytes the texts take in the data file
};

class ItemTable final {
  public:
    // Rows in use, deleted rows included.
    std::size_t ItemCount() const { return rows_.size(); }
    // Rows with a key, not deleted: the item count a save stores.
    std::size_t LiveItemCount() const { return liveItemCount_; }

    ItemView operator[](std::size_t row) const;

    // Room for `rows` rows, so a load of a known size does not grow the table piecewise.
    void Reserve(std::size_t rows);

    // Appends a row and returns its number. A row with a key counts as live.
    std::size_t Append(const CdItem& item);
    // The same for an item as the data file holds it, its texts in the catalogue's code page;
    // its pictures are 0.
    std::size_t AppendStored(const StoredItem& item);
    // The same for an item whose texts are decoded already; its pictures are 0.
    std::size_t AppendDecoded(const DecodedItem& item);

    void SetDisplayText(std::size_t row, std::string_view text);
    void SetComment(std::size_t row, std::string_view text);
    void SetSize(std::size_t row, std::uint64_t size);
    void SetImages(std::size_t row, std::int16_t image, std::int16_t selectedImage);
    // Places the row anew relative to the row `parentKey` names.
    void Relink(std::size_t row, std::string_view parentKey, std::string_view relationship);

    // The row whose key equals `key` exactly; an empty key finds nothing.
    std::optional<std::size_t> FindItemRow(std::string_view key) const;

    // Rows whose location equals `location`, in row order, deleted rows included. Locations
    // compare exactly, except in a record whose root location uses "\\" (one made where file
    // names ignore letter case), where they compare ignoring case.
    const std::vector<std::uint32_t>& RowsAt(std::string_view location) const;

    // Marks the row deleted: key, relationship, actual name and display text become empty, and
    // the live count goes down by one.
    void BlankRow(std::size_t row);

    void Clear();

    // The stored length of the record: the bytes its live rows take in the data file.
    std::int64_t CdDataLength() const { return dataLength_; }

    // Where a row's bytes lie in the block the rows were read from or last saved to: the offset
    // in the block and the length, terminator included. Length 0 when the row has none there:
    // it was added since, or changed, or deleted.
    struct StoredBytes {
        std::uint64_t offset = 0;
        std::uint32_t length = 0;
    };
    StoredBytes StoredBytesOf(std::size_t row) const {
        return {rows_[row].storedOffset, rows_[row].storedLength};
    }
    // The load tells where an item it read lies, for an item whose bytes are exactly those a
    // save would write for the row.
    void SetStoredBytes(std::size_t row, StoredBytes bytes);
    // That block; none unless a sound load or a save made the rows.
    const std::optional<StoredBlock>& storedBlock() const { return storedBlock_; }
    void SetStoredBlock(const StoredBlock& block) { storedBlock_ = block; }
    // After a save wrote the live rows in row order as the block `block`: every live row lies
    // there now.
    void AnchorToBlock(const StoredBlock& block);

  private:
    friend class ItemView;

    struct Row {
        TextRef key;
        TextRef actualName;
        TextRef displayText;
        TextRef comment;
        TextRef parentKey;
        TextRef relationship;
        TextRef created;
        TextRef accessed;
        TextRef modified;
        std::uint64_t size = 0;
        std::uint64_t storedOffset = 0; // see StoredBytes
        std::uint32_t storedLength = 0;
        std::uint32_t location = 0; // in locations_
        std::uint32_t mp3 = kNoMp3; // in mp3_
        std::int16_t image = 0;
        std::int16_t selectedImage = 0;
        bool isFile = false;
    };
    static constexpr std::uint32_t kNoMp3 = static_cast<std::uint32_t>(-1);
    // Title, Artist, Album, Comment, Year, Genre.
    using Mp3Refs = std::array<TextRef, 6>;

    struct Location {
        TextRef text;
        std::uint32_t group = 0; // in rowsByGroup_
    };

    // A text to take in, in UTF-8, unless it is the one the row before holds in that field.
    struct TextIn {
        std::string_view utf8;
        bool sameAsPrevious = false;
    };
    using TextsIn = std::array<TextIn, kTextFieldCount>;

    std::size_t AppendTexts(const TextsIn& texts, std::size_t storedTextBytes, bool isFile,
                            std::uint64_t size);
    // Returns `same` when the text is the previous row's (then `same` is that row's) or equals
    // the one `same` refers to; else stores the text.
    TextRef Store(TextIn text, TextRef same);
    std::uint32_t LocationOf(std::string_view utf8);
    std::optional<std::uint32_t> FindLocation(std::string_view utf8) const;
    void IndexKey(std::string_view key, std::size_t row);
    void ChangeText(std::size_t row, TextRef Row::*field, std::string_view text);

    TextArena texts_;
    ChunkedVector<Row> rows_;
    ChunkedVector<Mp3Refs> mp3_;
    std::size_t liveItemCount_ = 0;
    std::int64_t dataLength_ = 0;
    std::optional<StoredBlock> storedBlock_;
    // Keys that do not name their own row: those of the form "x N" through their number
    // (kNoRow where none), others through a hash index.
    // Texts found by a view of them, without making a string.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    using IndexByText = std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>>;

    std::vector<std::uint32_t> rowByKeyNumber_;
    IndexByText rowByOtherKey_;
    bool locationsIgnoreCase_ = false; // decided by the root row
    std::vector<Location> locations_;
    std::uint32_t lastLocation_ = 0; // that of the last appended row
    TextIndex locationByText_;       // numbers in locations_
    IndexByText groupByLocationKey_; // only when ignoring case
    std::vector<std::vector<std::uint32_t>> rowsByGroup_;
};

// One row of an ItemTable, read in place. Texts are UTF-8.
class ItemView final {
  public:
    ItemView(const ItemTable& table, std::size_t row) : table_(&table), row_(&table.rows_[row]) {}

    std::string_view key() const { return Text(row_->key); }
    std::string_view actualName() const { return Text(row_->actualName); }
    std::string_view location() const { return Text(table_->locations_[row_->location].text); }
    std::string_view displayText() const { return Text(row_->displayText); }
    std::string_view comment() const { return Text(row_->comment); }
    std::string_view parentKey() const { return Text(row_->parentKey); }
    std::string_view relationship() const { return Text(row_->relationship); }
    std::string_view created() const { return Text(row_->created); }
    std::string_view accessed() const { return Text(row_->accessed); }
    std::string_view modified() const { return Text(row_->modified); }
    Mp3Texts mp3() const;
    std::uint64_t size() const { return row_->size; }
    bool isFile() const { return row_->isFile; }
    // A row the user deleted: key, relationship, actual name and display text all empty.
    bool isDeleted() const {
        return key().empty() && relationship().empty() && actualName().empty() &&
               displayText().empty();
    }
    std::int16_t image() const { return row_->image; }
    std::int16_t selectedImage() const { return row_->selectedImage; }

    // An owning copy of the row, as an item to append elsewhere.
    CdItem ToCdItem() const;

  private:
    std::string_view Text(TextRef ref) const { return table_->texts_.Text(ref); }

    const ItemTable* table_;
    const ItemTable::Row* row_;
};

inline ItemView ItemTable::operator[](std::size_t row) const {
    return ItemView(*this, row);
}

} // namespace kartotex
