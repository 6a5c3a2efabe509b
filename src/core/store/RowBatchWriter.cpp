#include "core/store/RowBatchWriter.h"

#include "core/base/FileBytes.h"
#include "core/store/CdItemFormat.h"

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace kartotex {
namespace {

// Rows a batch holds: a few megabytes of bytes, so a write call moves a lot and the batches in
// flight stay small.
constexpr std::size_t kBatchRows = 16384;

// Batches formatted ahead of the one being written: enough to keep two cores busy.
constexpr std::size_t kBatchesInFlight = 4;

// The formatted bytes of one batch. Its buffer goes from batch to batch, so its pages are
// touched once.
struct Batch {
    std::size_t capacity = kBatchRows * 256;
    std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t used = 0;
};

void FormatBatch(const ItemTable& items, std::size_t first, std::size_t end, Batch& batch) {
    batch.used = 0;
    for (std::size_t row = first; row < end; ++row) {
        const ItemView item = items[row];
        if (item.key().empty()) {
            continue;
        }
        char* const out = batch.bytes.get() + batch.used;
        char* written = WriteCdItemWithin(out, batch.bytes.get() + batch.capacity, item);
        if (written == nullptr) {
            // Only the first batches grow: the buffer goes on to the next ones.
            const std::size_t capacity =
                std::max(2 * batch.capacity, batch.used + ItemDataBound(item));
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            std::copy_n(batch.bytes.get(), batch.used, grown.get());
            batch.bytes = std::move(grown);
            batch.capacity = capacity;
            written = WriteCdItem(batch.bytes.get() + batch.used, item);
        }
        batch.used = static_cast<std::size_t>(written - batch.bytes.get());
    }
}

} // namespace

std::optional<std::uint64_t>
WriteRowsInBatches(int fd, const ItemTable& items,
                   const std::function<void(std::size_t row)>& afterRow) {
    const std::size_t rowCount = items.ItemCount();
    std::vector<Batch> batches(kBatchesInFlight);
    struct Pending {
        std::future<void> formatted;
        Batch* batch;
        std::size_t first;
        std::size_t end;
    };
    // Declared after the batches: leaving early waits here for the formatting still running.
    std::deque<Pending> pending;
    std::size_t nextRow = 0;
    const auto startBatch = [&](Batch& batch) {
        const std::size_t first = nextRow;
        const std::size_t end = std::min(rowCount, first + kBatchRows);
        nextRow = end;
        // Formatted inline when no thread can be started.
        pending.push_back(
            {std::async(std::launch::async | std::launch::deferred,
                        [&items, first, end, &batch] { FormatBatch(items, first, end, batch); }),
             &batch, first, end});
    };
    for (Batch& batch : batches) {
        if (nextRow < rowCount) {
            startBatch(batch);
        }
    }
    // Where the rows begin, so each batch's bytes can go to the disk while later ones are made.
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    std::uint64_t written = 0;
    while (!pending.empty()) {
        Pending next = std::move(pending.front());
        pending.pop_front();
        next.formatted.get();
        if (!WriteBytes(fd, std::string_view(next.batch->bytes.get(), next.batch->used))) {
            return std::nullopt;
        }
        if (start >= 0) {
            StartWriteBack(fd, static_cast<std::uint64_t>(start) + written, next.batch->used);
        }
        written += next.batch->used;
        if (nextRow < rowCount) {
            startBatch(*next.batch);
        }
        for (std::size_t row = next.first; afterRow && row < next.end; ++row) {
            afterRow(row);
        }
    }
    return written;
}

} // namespace kartotex
