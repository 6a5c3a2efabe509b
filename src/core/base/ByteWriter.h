#pragma once
// UTF-8 output gathered in a large buffer that goes to its destination about a mebibyte at a
// time, so writing a record of a million items costs little more than copying its texts.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kartotex {

class ByteWriter {
  public:
    // `drain` takes every full buffer, and the rest at Flush.
    explicit ByteWriter(std::function<void(const std::string& bytes)> drain);
    // Gathers everything until Clear: a batch that another writer takes whole.
    ByteWriter() = default;
    ~ByteWriter();
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    void Append(std::string_view bytes) { buffer_.append(bytes); }
    void Append(char byte) { buffer_.push_back(byte); }
    void AppendIndent(std::size_t blanks) { buffer_.append(blanks, ' '); }
    void AppendNumber(std::uint64_t value);
    // As AppendPrintedText and AppendJsonString escape them.
    void AppendPrinted(std::string_view utf8);
    void AppendJsonString(std::string_view utf8);
    // Ends the line with `ending`; a full buffer then goes out.
    void EndLine(std::string_view ending = "\n");

    // Appends the whole lines `batch`, a writer without a drain, gathered; a full buffer then
    // goes out, a large batch as it is, without a copy.
    void AppendWritten(const ByteWriter& batch);

    // Hands on everything gathered so far.
    void Flush();

    // Empties a writer without a drain.
    void Clear() { buffer_.clear(); }

  private:
    std::function<void(const std::string&)> drain_;
    std::string buffer_;
};

// Writes items [0, count) to `output` in order: `write` puts each batch of them into a writer
// of its own, on another thread, a few batches ahead of the one appended to `output`.
void WriteInBatches(
    std::size_t count,
    const std::function<void(std::size_t first, std::size_t end, ByteWriter& batch)>& write,
    ByteWriter& output);

} // namespace kartotex
