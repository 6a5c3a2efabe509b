#include "core/base/ByteWriter.h"

#include "core/base/EscapedText.h"

#include <charconv>
#include <utility>

namespace kartotex {
namespace {

constexpr std::size_t kFlushAt = std::size_t{1} << 20;

} // namespace

ByteWriter::ByteWriter(std::function<void(const std::string& bytes)> drain)
    : drain_(std::move(drain)) {
    buffer_.reserve(kFlushAt + kFlushAt / 4);
}

ByteWriter::~ByteWriter() {
    Flush();
}

void ByteWriter::AppendNumber(std::uint64_t value) {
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
    if (buffer_.size() >= kFlushAt) {
        Flush();
    }
}

void ByteWriter::Flush() {
    if (!buffer_.empty()) {
        drain_(buffer_);
        buffer_.clear();
    }
}

} // namespace kartotex
