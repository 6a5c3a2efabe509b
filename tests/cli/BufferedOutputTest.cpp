#include "cli/BufferedOutput.h"
#include "cli/PrintedText.h"
#include "core/app/Messages.h"

#include <QFile>
#include <QTemporaryFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <string>

namespace kartotex {
namespace {

struct EscapeCase {
    const char* text;
    const char* printed;
    const char* json;
};

// A text without a control character is printed as it is, so a path can be copied from the
// terminal; one with a control character, or beginning with a quote, is quoted with C escapes.
const EscapeCase kEscapeCases[] = {
    {"kůň.mp3", "kůň.mp3", "\"kůň.mp3\""},
    {"", "", "\"\""},
    {"D:\\Music\\Song.mp3", "D:\\Music\\Song.mp3", "\"D:\\\\Music\\\\Song.mp3\""},
    {"a\\b\"c", "a\\b\"c", "\"a\\\\b\\\"c\""},
    {"\"a\" b", "\"\\\"a\\\" b\"", "\"\\\"a\\\" b\""},
    {"a\nb", "\"a\\nb\"", "\"a\\nb\""},
    {"C:\\x\t\"", "\"C:\\\\x\\t\\\"\"", "\"C:\\\\x\\t\\\"\""},
    {"\n\r\t\x1B", "\"\\n\\r\\t\\033\"", "\"\\n\\r\\t\\u001b\""},
    {"\x07\x08\x0B\x0C\x7F", "\"\\a\\b\\v\\f\\177\"", "\"\\u0007\\b\\u000b\\f\\u007f\""},
    {"\x01"
     "7",
     "\"\\0017\"", "\"\\u00017\""}, // a digit after the escape stays a digit
    {"ž\xC2\x9B"
     "ř",
     "\"ž\\302\\233ř\"", "\"ž\\u009bř\""}, // a C1 control between letters
    {"\xC2\x9F\xC2\xA0\xDF\xBF", "\"\\302\\237\xC2\xA0\xDF\xBF\"",
     "\"\\u009f\xC2\xA0\xDF\xBF\""}, // the last C1 control, then two-byte letters
    {"\xC2\xA0\xDF\xBF", "\xC2\xA0\xDF\xBF", "\"\xC2\xA0\xDF\xBF\""}, // no control at all
};

TEST(PrintedTextTest, BytesAndQStringsEscapeAlike) {
    for (const EscapeCase& c : kEscapeCases) {
        std::string printed;
        AppendPrintedText(printed, c.text);
        EXPECT_EQ(printed, c.printed) << c.text;
        EXPECT_EQ(PrintedText(c.text), QString::fromUtf8(c.printed)) << c.text;
        std::string json;
        AppendJsonString(json, c.text);
        EXPECT_EQ(json, c.json) << c.text;
        EXPECT_EQ(JsonString(c.text), QString::fromUtf8(c.json)) << c.text;
    }
}

// Bytes that are not UTF-8 came out as QString turned them into UTF-8 before the output was
// written as bytes; they must still.
TEST(PrintedTextTest, BrokenUtf8ReadsAsItDoesThroughAQString) {
    for (const std::string bytes : {"\xFF", "ab\xC3", "\xE2\x82x", "\xED\xA0\x80", "\xC0\xAF",
                                    "\xF4\x90\x80\x80", "ok\x80\x80ok", "\xC3\xA1\xC3",
                                    "\xC3"
                                    "A",
                                    "\xDF\xC3\xA1"}) {
        std::string printed;
        AppendPrintedText(printed, bytes);
        EXPECT_EQ(printed, QString::fromStdString(bytes).toStdString()) << bytes;
    }
}

// Three mebibytes of lines, so the buffer goes out several times.
std::string WriteLines(QTextStream& out) {
    std::string expected = "před\n";
    out << QStringLiteral("před\n");
    {
        BufferedOutput output(out);
        for (int line = 0; line < 100000; ++line) {
            output.AppendIndent(static_cast<std::size_t>(line % 3) * 2);
            output.AppendPrinted("žluťoučký kůň\t");
            output.AppendNumber(static_cast<std::uint64_t>(line) * 1000003);
            output.EndLine();
            expected += std::string(static_cast<std::size_t>(line % 3) * 2, ' ') +
                        "\"žluťoučký kůň\\t\"" + std::to_string(line * 1000003ULL) + "\n";
        }
    }
    out << QStringLiteral("po\n");
    expected += "po\n";
    return expected;
}

TEST(BufferedOutputTest, EverythingArrivesInOrderInAStringAndInAFile) {
    QString text;
    QTextStream toText(&text);
    const std::string expected = WriteLines(toText);
    toText.flush();
    EXPECT_EQ(text.toStdString(), expected);

    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    QTextStream toFile(&file);
    EXPECT_EQ(WriteLines(toFile), expected);
    QString err;
    QTextStream errStream(&err);
    EXPECT_TRUE(OutputWritten(toFile, errStream));
    QFile written(file.fileName());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), expected);
}

TEST(BufferedOutputTest, AFailedWriteFailsTheOutput) {
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    QTextStream out(&full);
    WriteLines(out);
    QString err;
    QTextStream errStream(&err);
    EXPECT_FALSE(OutputWritten(out, errStream));
    errStream.flush();
    EXPECT_EQ(err, QString::fromUtf8(messages::kOutputFailed) + "\n");
}

} // namespace
} // namespace kartotex
