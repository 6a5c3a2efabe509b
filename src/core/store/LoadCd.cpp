#include "core/store/LoadCd.h"

#include "core/base/BatchPipeline.h"
#include "core/base/Cp1250.h"
#include "core/base/FileBytes.h"
#include "core/base/Files.h"
#include "core/base/PictureIndex.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/CdItemFormat.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {
namespace {

// The size of the next piece: the largest listed size that is smaller than what remains, else
// a single byte.
std::size_t PieceSize(std::uint64_t remaining) {
    for (const std::size_t piece : {64000, 32000, 16000, 5000, 1000, 500}) {
        if (remaining > piece) {
            return piece;
        }
    }
    return 1;
}

// Rows a batch of decoded items holds before it is sent on; it goes earlier once its texts
// pass kTextBytesPerBatch, so that their offsets stay far below 4 GiB.
constexpr std::size_t kRowsPerBatch = 4096;
constexpr std::size_t kTextBytesPerBatch = std::size_t{4} << 20;

// Whether a text field may hold what it held in the item before, as the fields of one folder,
// its dates and its tags often do. Key and names differ from item to item.
constexpr bool MayRepeat(std::size_t field) {
    return field != static_cast<std::size_t>(TextField::Key) &&
           field != static_cast<std::size_t>(TextField::ActualName) &&
           field != static_cast<std::size_t>(TextField::DisplayText);
}

// Items of the block, split and decoded, on their way to the record; texts lie one after
// another in `text`.
struct DecodedBatch {
    struct Row {
        std::array<std::uint32_t, kTextFieldCount> textAt{};
        std::array<std::uint32_t, kTextFieldCount> textLength{};
        std::uint32_t sameAsPrevious = 0; // as DecodedItem's
        std::uint32_t storedLength = 0;   // as StoredBytes', 0 unless written as a save writes
        std::uint64_t storedOffset = 0;
        std::uint64_t size = 0;
        std::size_t storedTextBytes = 0;
        std::int16_t image = 0; // a file's picture
        bool isFile = false;
    };
    std::vector<Row> rows;
    std::string text;

    void Clear() {
        rows.clear();
        text.clear();
    }
    bool Empty() const { return rows.empty(); }
};

DecodedItem ItemOf(const DecodedBatch& batch, const DecodedBatch::Row& decoded) {
    DecodedItem item;
    item.isFile = decoded.isFile;
    item.size = decoded.size;
    item.sameAsPrevious = decoded.sameAsPrevious;
    item.storedTextBytes = decoded.storedTextBytes;
    for (std::size_t field = 0; field < kTextFieldCount; ++field) {
        item.texts[field] =
            std::string_view(batch.text.data() + decoded.textAt[field], decoded.textLength[field]);
    }
    return item;
}

// Appends the decoded items to the record, with their places in the block and their pictures.
class RowAppender final {
  public:
    explicit RowAppender(Record& record) : record_(record) {}

    void Append(const DecodedBatch& batch) {
        for (const DecodedBatch::Row& decoded : batch.rows) {
            damaged_ = !record_.AddDecodedItem(ItemOf(batch, decoded)) || damaged_;
            const std::size_t row = record_.items.ItemCount() - 1;
            if (decoded.storedLength != 0) {
                record_.items.SetStoredBytes(row, {decoded.storedOffset, decoded.storedLength});
            }
            if (decoded.isFile) {
                record_.items.SetImages(row, decoded.image, decoded.image);
            } else if (row == 0) {
                record_.items.SetImages(row, kRecordRootImage, kRecordRootImage);
            } else {
                record_.items.SetImages(row, kClosedFolderImage, kOpenFolderImage);
            }
            // A key read before keeps finding the earlier row.
            damaged_ = damaged_ || record_.items.FindItemRow(record_.items[row].key()) != row;
        }
    }

    bool damaged() const { return damaged_; }

  private:
    Record& record_;
    bool damaged_ = false;
};

// Turns the bytes of a block into decoded items as each item completes, and sends them on in
// batches. The buffer holds only the bytes of the item not yet complete and the piece just read.
// Only the texts of `fields` are decoded; a reading of them all makes rows of a record, with
// their pictures and where their bytes lie.
class ItemReader final {
  public:
    ItemReader(const FileTypeTable& fileTypes, TextFieldSet fields,
               BatchPipeline<DecodedBatch>& rows)
        : fileTypes_(fileTypes), fields_(fields), rowsOfRecord_(fields == kAllTextFields),
          rows_(rows) {}

    // Room for `count` more bytes at the end of the buffer, to be read into.
    char* Extend(std::size_t count) {
        buffer_.resize(buffer_.size() + count);
        return buffer_.data() + buffer_.size() - count;
    }

    // Takes every item the buffer completes; returns how many. An item that grows beyond
    // kLongestItem is damage: it is dropped and reading resumes after its terminator, so the
    // buffer never holds more than that and one piece.
    std::size_t TakeItems() {
        std::size_t start = 0;
        if (skipping_) {
            const std::size_t end = buffer_.find(kItemTerminator);
            if (end == std::string::npos) {
                Drop(buffer_.size());
                return 0;
            }
            skipping_ = false;
            start = end + 1;
        }
        std::size_t taken = 0;
        std::size_t end = buffer_.find(kItemTerminator, std::max(start, searchedTo_));
        while (end != std::string::npos) {
            Add(std::string_view(buffer_).substr(start, end - start), dropped_ + start);
            ++taken;
            start = end + 1;
            end = buffer_.find(kItemTerminator, start);
        }
        KeepPrevious();
        Drop(start);
        if (buffer_.size() > kLongestItem) {
            damaged_ = true;
            skipping_ = true;
            Drop(buffer_.size());
        }
        searchedTo_ = buffer_.size();
        return taken;
    }

    bool HasIncompleteItem() const { return !buffer_.empty() || skipping_; }
    bool damaged() const { return damaged_; }
    std::size_t itemsRead() const { return itemsRead_; }

  private:
    // The texts of the item read last are copied out of the buffer before it changes: only
    // once for all the items a piece completes.
    void KeepPrevious() {
        for (std::size_t field = 0; field < kTextFieldCount; ++field) {
            const std::string_view text = previous_[field];
            if (!text.empty() && text.data() != previousKept_[field].data()) {
                previousKept_[field].assign(text);
                previous_[field] = previousKept_[field];
            }
        }
    }

    // Removes the first `count` bytes of the buffer, which the block's bytes before it follow.
    void Drop(std::size_t count) {
        buffer_.erase(0, count);
        dropped_ += count;
    }

    // Decodes the item whose bytes lie at `offset` in the block into the batch being filled.
    void Add(std::string_view bytes, std::uint64_t offset) {
        StoredItem item;
        const bool split = SplitCdItem(bytes, item);
        damaged_ = !split || damaged_;
        if (item.Text(TextField::Key).empty()) {
            // A keyless item could never be found or written again.
            damaged_ = true;
            return;
        }
        DecodedBatch& batch = rows_.batch();
        DecodedBatch::Row& row = batch.rows.emplace_back();
        row.isFile = item.isFile;
        row.size = item.size;
        if (rowsOfRecord_ && split && WrittenAsStored(bytes, item)) {
            row.storedOffset = offset;
            row.storedLength = static_cast<std::uint32_t>(bytes.size() + 1);
        }
        constexpr auto kActualName = static_cast<std::size_t>(TextField::ActualName);
        constexpr auto kDisplayText = static_cast<std::size_t>(TextField::DisplayText);
        for (std::size_t field = 0; field < kTextFieldCount; ++field) {
            const std::string_view stored = item.texts[field];
            row.storedTextBytes += stored.size();
            if ((fields_ & TextFieldBit(static_cast<TextField>(field))) == 0) {
                continue;
            }
            if (field == kDisplayText && (fields_ & TextFieldBit(TextField::ActualName)) != 0 &&
                stored == item.texts[kActualName]) {
                // Mostly the name itself: its text is decoded already.
                row.textAt[field] = row.textAt[kActualName];
                row.textLength[field] = row.textLength[kActualName];
                continue;
            }
            if (MayRepeat(field)) {
                if (itemsRead_ > 0 && stored == previous_[field]) {
                    row.sameAsPrevious |= 1U << field;
                    continue;
                }
                previous_[field] = stored;
            }
            const std::size_t at = batch.text.size();
            if (stored.size() * 3 <= decoded_.size()) {
                // Through a buffer of its own, so the batch's text is not filled in advance.
                batch.text.append(decoded_.data(), DecodeCp1250Into(stored, decoded_.data()));
            } else {
                batch.text.resize(at + stored.size() * 3);
                batch.text.resize(at + DecodeCp1250Into(stored, batch.text.data() + at));
            }
            row.textAt[field] = static_cast<std::uint32_t>(at);
            row.textLength[field] = static_cast<std::uint32_t>(batch.text.size() - at);
        }
        if (rowsOfRecord_ && row.isFile) {
            const auto name = static_cast<std::size_t>(TextField::ActualName);
            row.image = fileTypes_.Of(
                std::string_view(batch.text.data() + row.textAt[name], row.textLength[name]));
        }
        ++itemsRead_;
        if (batch.rows.size() >= kRowsPerBatch || batch.text.size() >= kTextBytesPerBatch) {
            rows_.Send();
        }
    }

    const FileTypeImages fileTypes_;
    const TextFieldSet fields_;
    const bool rowsOfRecord_;
    BatchPipeline<DecodedBatch>& rows_;
    std::string buffer_;
    std::uint64_t dropped_ = 0;  // bytes of the block before the buffer's first
    std::size_t searchedTo_ = 0; // the buffer holds no terminator before this
    bool skipping_ = false;      // dropping the rest of an overlong item
    std::size_t itemsRead_ = 0;
    bool damaged_ = false;
    // The stored texts of the item read before, of the fields that may repeat.
    // Views of the buffer while it holds them, else of previousKept_ (KeepPrevious).
    std::array<std::string_view, kTextFieldCount> previous_;
    std::array<std::string, kTextFieldCount> previousKept_;
    std::array<char, 3 * 1024> decoded_; // a short text's UTF-8, on its way to the batch
};

struct BlockRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool whole = true; // the entry's block lies inside the file as stated
};

// The part of the entry's block that the file holds. A length that is not a whole number
// reads nothing.
BlockRange ReadableRange(const CdEntry& entry, std::uint64_t fileSize) {
    BlockRange range;
    if (entry.position < 1 || static_cast<std::uint64_t>(entry.position) - 1 > fileSize) {
        range.whole = false;
        return range;
    }
    range.offset = static_cast<std::uint64_t>(entry.position) - 1;
    const std::uint64_t available = fileSize - range.offset;
    const std::uint64_t wanted = entry.length >= 0 ? static_cast<std::uint64_t>(entry.length) : 0;
    range.whole = entry.length >= 0 && wanted <= available;
    range.length = std::min(wanted, available);
    return range;
}

// The data file, open, and the part of the entry's block it holds.
struct OpenedBlock {
    FileDescriptor file;
    BlockRange range;
};

// None when the data file cannot be opened or its size read.
std::optional<OpenedBlock> OpenBlock(const std::filesystem::path& dataFile, const CdEntry& entry) {
    OpenedBlock opened{OpenRegularFile(dataFile), {}};
    std::uint64_t fileSize = 0;
    if (!RegularFileSize(opened.file, fileSize)) {
        return std::nullopt;
    }
    opened.range = ReadableRange(entry, fileSize);
    return opened;
}

// The bytes of the block read in pieces into `reader`, which takes the items they complete;
// `report` is told the bytes read whenever a piece completed an item. False when a read failed.
bool ReadPieces(const FileDescriptor& file, const BlockRange& range, ItemReader& reader,
                const std::function<void(std::uint64_t bytesRead)>& report) {
    std::uint64_t bytesRead = 0;
    while (bytesRead < range.length) {
        const std::size_t piece = PieceSize(range.length - bytesRead);
        if (piece > 1) {
            char* into = reader.Extend(piece);
            if (!ReadBytesAt(file.get(), into, piece, range.offset + bytesRead)) {
                return false;
            }
            bytesRead += piece;
            if (reader.TakeItems() > 0) {
                report(bytesRead);
            }
            continue;
        }
        // The last bytes go one at a time; they are fetched with one read.
        const auto tailLength = static_cast<std::size_t>(range.length - bytesRead);
        std::string tail(tailLength, '\0');
        if (!ReadBytesAt(file.get(), tail.data(), tailLength, range.offset + bytesRead)) {
            return false;
        }
        for (const char byte : tail) {
            *reader.Extend(1) = byte;
            ++bytesRead;
            if (reader.TakeItems() > 0) {
                report(bytesRead);
            }
        }
    }
    return true;
}

// Whether the reading of the entry's block found damage: a failed read, a block outside the
// file, an item that does not split or was cut off, another count of items than the entry's.
bool ReadingDamaged(const CdEntry& entry, const BlockRange& range, bool readFailed,
                    const ItemReader& reader) {
    const bool countMatches =
        entry.itemCount >= 0 && static_cast<std::uint64_t>(entry.itemCount) == reader.itemsRead();
    return readFailed || !range.whole || reader.damaged() || reader.HasIncompleteItem() ||
           !countMatches;
}

} // namespace

std::size_t ItemsToReserve(const CdEntry& entry, std::uint64_t blockLength) {
    // Every item takes at least its 18 separators, which bounds a damaged count.
    constexpr std::uint64_t kReservedAtMost = 1 << 16;
    const std::uint64_t stated =
        entry.itemCount > 0 ? static_cast<std::uint64_t>(entry.itemCount) : 0;
    return static_cast<std::size_t>(std::min({stated, blockLength / 18, kReservedAtMost}));
}

LoadCdResult LoadCd(const std::filesystem::path& dataFile, const CdEntry& entry,
                    const FileTypeTable& fileTypes, Record& record,
                    const ProgressCallback& progress) {
    record.Clear();
    LoadCdResult result;
    const std::optional<OpenedBlock> block = OpenBlock(dataFile, entry);
    if (!block) {
        result.damaged = true;
        return result;
    }
    const FileDescriptor& file = block->file;
    const BlockRange& range = block->range;
    record.items.Reserve(ItemsToReserve(entry, range.length));
    RowAppender appender(record);
    BatchPipeline<DecodedBatch> rows(
        [&appender](const DecodedBatch& batch) { appender.Append(batch); });
    ItemReader reader(fileTypes, kAllTextFields, rows);
    const bool readFailed = !ReadPieces(file, range, reader, [&](std::uint64_t bytesRead) {
        if (progress) {
            progress(static_cast<int>(bytesRead * 100 / range.length));
        }
    });
    // Every item read is in the record from here on.
    rows.Finish();
    result.damaged = ReadingDamaged(entry, range, readFailed, reader) || appender.damaged();
    if (!result.damaged) {
        if (const std::optional<StoredBlock> block =
                BlockInFile(file, range.offset, range.length)) {
            record.items.SetStoredBlock(*block);
        }
    }
    return result;
}

LoadCdResult ReadCdItems(const std::filesystem::path& dataFile, const CdEntry& entry,
                         TextFieldSet fields, const std::function<void(const DecodedItem&)>& take) {
    LoadCdResult result;
    const std::optional<OpenedBlock> block = OpenBlock(dataFile, entry);
    if (!block) {
        result.damaged = true;
        return result;
    }
    BatchPipeline<DecodedBatch> rows([&take](const DecodedBatch& batch) {
        for (const DecodedBatch::Row& decoded : batch.rows) {
            take(ItemOf(batch, decoded));
        }
    });
    const FileTypeTable noPictures;
    ItemReader reader(noPictures, fields, rows);
    const bool readFailed = !ReadPieces(block->file, block->range, reader, [](std::uint64_t) {});
    rows.Finish();
    result.damaged = ReadingDamaged(entry, block->range, readFailed, reader);
    return result;
}

} // namespace kartotex
