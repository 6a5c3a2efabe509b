#include "cli/BufferedOutput.h"

#include "cli/PrintedText.h"

#include <QFileDevice>

#include <charconv>

namespace kartotex {
namespace {

constexpr std::size_t kFlushAt = std::size_t{1} << 20;

// Writes the bytes to the device and through its own buffer; false when they did not all go.
bool WriteThrough(QIODevice& device, const std::string& bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    if (device.write(bytes.data(), size) != size) {
        return false;
    }
    auto* file = qobject_cast<QFileDevice*>(&device);
    return file == nullptr || file->flush();
}

} // namespace

BufferedOutput::BufferedOutput(QTextStream& out) : out_(out) {
    buffer_.reserve(kFlushAt + kFlushAt / 4);
}

BufferedOutput::~BufferedOutput() {
    Flush();
}

void BufferedOutput::AppendNumber(std::uint64_t value) {
    char digits[20];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, written.ptr);
}

void BufferedOutput::AppendPrinted(std::string_view utf8) {
    AppendPrintedText(buffer_, utf8);
}

void BufferedOutput::AppendJsonString(std::string_view utf8) {
    kartotex::AppendJsonString(buffer_, utf8);
}

void BufferedOutput::EndLine() {
    buffer_.push_back('\n');
    if (buffer_.size() >= kFlushAt) {
        Flush();
    }
}

void BufferedOutput::Flush() {
    if (buffer_.empty()) {
        return;
    }
    // What the stream holds goes first; after a failure nothing more is written.
    out_.flush();
    if (out_.status() == QTextStream::Ok) {
        if (QIODevice* device = out_.device()) {
            if (!WriteThrough(*device, buffer_)) {
                out_.setStatus(QTextStream::WriteFailed);
            }
        } else {
            out_ << QString::fromStdString(buffer_);
        }
    }
    buffer_.clear();
}

} // namespace kartotex
