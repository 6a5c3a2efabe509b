/*
 * Gathers output text in one string per writer and hands it to the drain in pieces of about a
 * mebibyte. A writer without a drain is a batch: WriteInBatches fills batches on other threads and
 * appends each one whole to the output writer, in order.
 */
#include "core/base/ByteWriter.h"

#include "core/base/BatchesInOrder.h"
#include "core/base/EscapedText.h"

#include <charconv>
#include <utility>

namespace kartotex {
namespace {

constexpr std::size_t kFlushAt = std::size_t{1} << 20;

// Items a batch of WriteInBatches formats: a few megabytes of text.
constexpr std::size_t kItemsPerBatch = 8192;

} // namespace

ByteWriter::ByteWriter(std::function<void(const std::string& bytes)> drain)
    : drain_(std::move(drain)) {
    // Room for a quarter past the threshold, so a line that crosses it by less than that fits
    // without the string growing.
    buffer_.reserve(kFlushAt + kFlushAt / 4);
}

ByteWriter::~ByteWriter() {
    Flush();
}

void ByteWriter::AppendNumber(std::uint64_t value) {
    // Twenty characters hold the largest 64-bit value, so to_chars never runs out of room here.
    char digits[20];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, written.ptr);
}

void ByteWriter::AppendPrinted(std::string_view utf8) {
    AppendPrintedText(buffer_, utf8);
}

void ByteWriter::AppendJsonString(std::string_view utf8) {
    kartotex::AppendJsonString(buffer_, utf8);
}

void ByteWriter::EndLine(std::string_view ending) {
    buffer_.append(ending);
    if (drain_ && buffer_.size() >= kFlushAt) {
        Flush();
    }
}

void ByteWriter::AppendWritten(const ByteWriter& batch) {
    // A batch of a mebibyte or more goes to the drain directly, after what was gathered before it,
    // which keeps the order.
    if (drain_ && batch.buffer_.size() >= kFlushAt) {
        Flush();
        drain_(batch.buffer_);
        return;
    }
    EndLine(batch.buffer_);
}

void ByteWriter::Flush() {
    if (drain_ && !buffer_.empty()) {
        drain_(buffer_);
        buffer_.clear();
    }
}

void WriteInBatches(
    std::size_t count,
    const std::function<void(std::size_t first, std::size_t end, ByteWriter& batch)>& write,
    ByteWriter& output) {
    MakeBatchesInOrder<ByteWriter>(
        count, kItemsPerBatch,
        [&write](std::size_t first, std::size_t end, ByteWriter& batch) {
            // Batches are reused, so the bytes of the items a batch last held are dropped first.
            batch.Clear();
            write(first, end, batch);
        },
        [&output](std::size_t, std::size_t, const ByteWriter& batch) {
            output.AppendWritten(batch);
            return true;
        });
}

} // namespace kartotex
