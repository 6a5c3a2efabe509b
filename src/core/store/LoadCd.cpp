#include "core/store/LoadCd.h"

#include "core/base/FileBytes.h"
#include "core/base/Files.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/CdItemFormat.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace kartotex {
namespace {

constexpr std::uint64_t kRowsReservedAtMost = 1 << 16;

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

// Turns the bytes of a block into items of the record as each item completes. The buffer holds
// only the bytes of the item not yet complete and the piece just read.
class ItemReader final {
  public:
    ItemReader(const FileTypeTable& fileTypes, Record& record)
        : fileTypes_(fileTypes), record_(record) {}

    // Room for `count` more bytes at the end of the buffer, to be read into.
    char* Extend(std::size_t count) {
        buffer_.resize(buffer_.size() + count);
        return buffer_.data() + buffer_.size() - count;
    }

    // Adds every item the buffer completes; returns how many. An item that grows beyond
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
    // Removes the first `count` bytes of the buffer, which the block's bytes before it follow.
    void Drop(std::size_t count) {
        buffer_.erase(0, count);
        dropped_ += count;
    }

    // Adds the item whose bytes lie at `offset` in the block.
    void Add(std::string_view bytes, std::uint64_t offset) {
        StoredItem item;
        const bool split = SplitCdItem(bytes, item);
        damaged_ = !split || damaged_;
        if (item.Text(TextField::Key).empty()) {
            // A keyless item could never be found or written again.
            damaged_ = true;
            return;
        }
        damaged_ = !record_.AddStoredItem(item) || damaged_;
        const std::size_t row = record_.items.ItemCount() - 1;
        if (split && WrittenAsStored(bytes, item)) {
            record_.items.SetStoredBytes(row,
                                         {offset, static_cast<std::uint32_t>(bytes.size() + 1)});
        }
        const ItemView added = record_.items[row];
        if (added.isFile()) {
            const std::int16_t image = FileTypeImage(fileTypes_, added.actualName());
            record_.items.SetImages(row, image, image);
        } else if (row == 0) {
            record_.items.SetImages(row, kRecordRootImage, kRecordRootImage);
        } else {
            record_.items.SetImages(row, kClosedFolderImage, kOpenFolderImage);
        }
        // A key read before keeps finding the earlier row.
        damaged_ = damaged_ || record_.items.FindItemRow(added.key()) != row;
        ++itemsRead_;
    }

    const FileTypeTable& fileTypes_;
    Record& record_;
    std::string buffer_;
    std::uint64_t dropped_ = 0;  // bytes of the block before the buffer's first
    std::size_t searchedTo_ = 0; // the buffer holds no terminator before this
    bool skipping_ = false;      // dropping the rest of an overlong item
    std::size_t itemsRead_ = 0;
    bool damaged_ = false;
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

} // namespace

LoadCdResult LoadCd(const std::filesystem::path& dataFile, const CdEntry& entry,
                    const FileTypeTable& fileTypes, Record& record,
                    const ProgressCallback& progress) {
    record.Clear();
    LoadCdResult result;
    const FileDescriptor file = OpenRegularFile(dataFile);
    std::uint64_t fileSize = 0;
    if (!RegularFileSize(file, fileSize)) {
        result.damaged = true;
        return result;
    }
    const BlockRange range = ReadableRange(entry, fileSize);
    // Every item takes at least its 18 separators, which bounds a damaged count; beyond a
    // modest start the table grows as items are actually read.
    const std::uint64_t stated =
        entry.itemCount > 0 ? static_cast<std::uint64_t>(entry.itemCount) : 0;
    record.items.Reserve(
        static_cast<std::size_t>(std::min({stated, range.length / 18, kRowsReservedAtMost})));
    ItemReader reader(fileTypes, record);
    const auto report = [&](std::uint64_t bytesRead) {
        if (progress) {
            progress(static_cast<int>(bytesRead * 100 / range.length));
        }
    };
    std::uint64_t bytesRead = 0;
    bool readFailed = false;
    while (bytesRead < range.length && !readFailed) {
        const std::size_t piece = PieceSize(range.length - bytesRead);
        if (piece > 1) {
            char* into = reader.Extend(piece);
            if (!ReadBytesAt(file.get(), into, piece, range.offset + bytesRead)) {
                readFailed = true;
                break;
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
            readFailed = true;
            break;
        }
        for (const char byte : tail) {
            *reader.Extend(1) = byte;
            ++bytesRead;
            if (reader.TakeItems() > 0) {
                report(bytesRead);
            }
        }
    }
    const bool countMatches =
        entry.itemCount >= 0 && static_cast<std::uint64_t>(entry.itemCount) == reader.itemsRead();
    result.damaged = readFailed || !range.whole || reader.damaged() || reader.HasIncompleteItem() ||
                     !countMatches;
    if (!result.damaged) {
        if (const std::optional<StoredBlock> block =
                BlockInFile(file, range.offset, range.length)) {
            record.items.SetStoredBlock(*block);
        }
    }
    return result;
}

} // namespace kartotex
