#pragma once
// A command's standard output written as UTF-8 bytes: texts gather in a large buffer that goes to
// the stream's file about a mebibyte at a time, so printing a record of a million items costs
// little more than copying its texts.

#include <QTextStream>

#include <cstdint>
#include <string>
#include <string_view>

namespace kartotex {

class BufferedOutput final {
  public:
    // Writes to the device of `out`, after what `out` already holds, or to its string. A failed
    // write sets the status of `out`, where OutputWritten finds it.
    explicit BufferedOutput(QTextStream& out);
    ~BufferedOutput();
    BufferedOutput(const BufferedOutput&) = delete;
    BufferedOutput& operator=(const BufferedOutput&) = delete;

    void Append(std::string_view bytes) { buffer_.append(bytes); }
    void Append(char byte) { buffer_.push_back(byte); }
    void AppendIndent(std::size_t blanks) { buffer_.append(blanks, ' '); }
    void AppendNumber(std::uint64_t value);
    // As PrintedText and JsonString escape them.
    void AppendPrinted(std::string_view utf8);
    void AppendJsonString(std::string_view utf8);
    // Ends the line; a full buffer then goes out.
    void EndLine();

    // Hands on everything gathered so far.
    void Flush();

  private:
    QTextStream& out_;
    std::string buffer_;
};

} // namespace kartotex
