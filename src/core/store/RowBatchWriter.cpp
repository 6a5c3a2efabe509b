#include "core/store/RowBatchWriter.h"

#include "core/base/BatchesInOrder.h"
#include "core/base/FileBytes.h"
#include "core/store/CdItemFormat.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace kartotex {
namespace {

// Rows a batch holds: a few megabytes of bytes, so a write call moves a lot and the batches in
// flight stay small.
constexpr std::size_t kBatchRows = 16384;

// Written bytes further behind the writing than this are waited for on the disk and dropped from
// the cache: a large record's bytes do not push other files out of it, the cache's memory is
// reused as it goes, and the flush at the end waits only for the last of them.
constexpr std::uint64_t kCachedBehind = std::uint64_t{16} << 20;

// The formatted bytes of one batch. Its buffer goes from batch to batch, so its pages are
// touched once.
struct Batch {
    std::size_t capacity = kBatchRows * 256;
    std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t used = 0;
};

void FormatBatch(const ItemTable& items, std::size_t first, std::size_t end, Batch& batch) {
    batch.used = 0;
    ItemRunWriter writer;
    for (std::size_t row = first; row < end; ++row) {
        const ItemView item = items[row];
        if (item.key().empty()) {
            continue;
        }
        char* const out = batch.bytes.get() + batch.used;
        char* written = writer.WriteWithin(out, batch.bytes.get() + batch.capacity, item);
        if (written == nullptr) {
            // Only the first batches grow: the buffer goes on to the next ones. The writer
            // refers to the bytes it wrote, so it starts afresh in the new buffer.
            const std::size_t capacity =
                std::max(2 * batch.capacity, batch.used + ItemDataBound(item));
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            std::copy_n(batch.bytes.get(), batch.used, grown.get());
            batch.bytes = std::move(grown);
            batch.capacity = capacity;
            writer = ItemRunWriter();
            written = writer.WriteWithin(batch.bytes.get() + batch.used,
                                         batch.bytes.get() + batch.capacity, item);
        }
        batch.used = static_cast<std::size_t>(written - batch.bytes.get());
    }
}

} // namespace

std::optional<std::uint64_t>
WriteRowsInBatches(int fd, const ItemTable& items,
                   const std::function<void(std::size_t row)>& afterRow) {
    // Where the rows begin, so each batch's bytes can go to the disk while later ones are made.
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    std::uint64_t written = 0;
    // Where the bytes still in the cache begin.
    std::uint64_t cachedFrom = start >= 0 ? static_cast<std::uint64_t>(start) : 0;
    const bool allWritten = MakeBatchesInOrder<Batch>(
        items.ItemCount(), kBatchRows,
        [&items](std::size_t first, std::size_t end, Batch& batch) {
            FormatBatch(items, first, end, batch);
        },
        [&](std::size_t first, std::size_t end, const Batch& batch) {
            if (!WriteBytes(fd, std::string_view(batch.bytes.get(), batch.used))) {
                return false;
            }
            if (start >= 0) {
                const std::uint64_t writtenTo =
                    static_cast<std::uint64_t>(start) + written + batch.used;
                StartWriteBack(fd, writtenTo - batch.used, batch.used);
                if (writtenTo - cachedFrom > kCachedBehind) {
                    const std::optional<std::uint64_t> stillCached =
                        LetGoOfWrittenBytes(fd, cachedFrom, writtenTo - kCachedBehind);
                    if (!stillCached) {
                        return false;
                    }
                    cachedFrom = *stillCached;
                }
            }
            written += batch.used;
            for (std::size_t row = first; afterRow && row < end; ++row) {
                afterRow(row);
            }
            return true;
        });
    if (!allWritten) {
        return std::nullopt;
    }
    return written;
}

} // namespace kartotex
