#include "core/export/RecordExport.h"
#include "support/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kartotex {
namespace {

// /cd/ with the folder A (holding song.mp3) and readme.txt, whose name and comment hold what CSV
// and HTML must escape; a deleted row that no format may show.
Record SampleRecord() {
    std::vector<CdItem> items = SampleItems();
    items[3].displayText = "read, \"me\" <b>&";
    items[3].comment = "řádek 1\nžluťoučký";
    items[2].mp3.Title = "Píseň";
    Record record;
    for (const CdItem& item : items) {
        record.AddItem(item);
    }
    record.AddItem(MakeItem(4, "deleted.txt", "/cd/", true, "x 0", "4"));
    record.items.BlankRow(4);
    return record;
}

std::string Exported(const Record& record, ExportFormat format, const DetailsByRow& details = {}) {
    std::string bytes;
    {
        ByteWriter output([&](const std::string& part) { bytes += part; });
        ExportRecord(record, "Můj <disk>", format, output, details);
    }
    return bytes;
}

std::vector<std::string> Lines(const std::string& text, const std::string& ending) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find(ending, from)) != std::string::npos;) {
        lines.push_back(text.substr(from, end - from));
        from = end + ending.size();
    }
    EXPECT_EQ(from, text.size()) << "the last line has no ending";
    return lines;
}

TEST(RecordExport, FormatsByName) {
    EXPECT_EQ(ExportFormatNamed("csv"), ExportFormat::Csv);
    EXPECT_EQ(ExportFormatNamed("html"), ExportFormat::Html);
    EXPECT_EQ(ExportFormatNamed("json"), ExportFormat::Json);
    EXPECT_EQ(ExportFormatNamed("CSV"), std::nullopt);
    EXPECT_EQ(ExportFormatNamed(""), std::nullopt);
}

// The typed extension decides, in any letter case; the kind chosen in the file chooser only when
// the name has none of the three.
TEST(RecordExport, TheFilesExtensionChoosesTheFormat) {
    using enum ExportFormat;
    const struct {
        const char* file;
        ExportFormat chosen;
        ExportFormat format;
    } cases[] = {
        {"/tmp/ceska.html", Csv, Html}, {"ceska.json", Html, Json},  {"Ceska.CSV", Json, Csv},
        {"ceska.Html", Csv, Html},      {"ceska", Html, Html},       {"ceska", Json, Json},
        {"ceska.txt", Json, Json},      {"a.csv/ceska", Html, Html}, {".csv", Json, Json},
        {"ceska.html.txt", Csv, Csv},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExportFormatForFile(c.file, c.chosen), c.format) << c.file;
    }
}

// The cell of an item's comment as each format writes it.
struct CommentCell {
    std::string csv, json;
};

CommentCell CellsOfComment(const std::string& comment) {
    std::vector<CdItem> items = SampleItems();
    items[3].comment = comment;
    Record record;
    for (const CdItem& item : items) {
        record.AddItem(item);
    }
    const std::string csv = Exported(record, ExportFormat::Csv);
    const std::string json = Exported(record, ExportFormat::Json);
    // readme.txt is the last row of both; its comment follows its display text.
    const std::size_t csvStart = csv.find("readme.txt,/cd/,readme.txt,") + 27;
    const std::size_t csvEnd = csv.rfind(",,,,,,,,,\r\n"); // the dates and tags, all empty
    const std::size_t jsonStart = json.rfind("\"comment\":") + 10;
    const std::size_t jsonEnd = json.rfind(",\"created\":");
    return {csv.substr(csvStart, csvEnd - csvStart), json.substr(jsonStart, jsonEnd - jsonStart)};
}

// A spreadsheet runs a cell beginning with =, +, -, @, TAB or CR as a formula: such a cell gets a
// leading apostrophe, a lone "-" or "=" stays; a control character is kept exact inside quotes.
// JSON keeps every text exact.
TEST(RecordExport, CsvDefusesFormulasAndQuotesControlCharacters) {
    const struct {
        std::string comment, csv, json;
    } cases[] = {
        {"=1+2", "'=1+2", "\"=1+2\""},
        {"+420 123", "'+420 123", "\"+420 123\""},
        {"-x", "'-x", "\"-x\""},
        {"@SUM(A1)", "'@SUM(A1)", "\"@SUM(A1)\""},
        {"\tx", "\"'\tx\"", "\"\\tx\""},
        {"\rx", "\"'\rx\"", "\"\\rx\""},
        {"=HYPERLINK(\"a\",\"b\")", "\"'=HYPERLINK(\"\"a\"\",\"\"b\"\")\"",
         "\"=HYPERLINK(\\\"a\\\",\\\"b\\\")\""},
        {"-", "-", "\"-\""},
        {"=", "=", "\"=\""},
        {"a-b=c", "a-b=c", "\"a-b=c\""},
        {" =1", " =1", "\" =1\""},
        {"a\x1b[31mb", "\"a\x1b[31mb\"", "\"a\\u001b[31mb\""},
        {"a\x7f", "\"a\x7f\"", "\"a\\u007f\""},
    };
    for (const auto& c : cases) {
        const CommentCell cells = CellsOfComment(c.comment);
        EXPECT_EQ(cells.csv, c.csv) << c.comment;
        EXPECT_EQ(cells.json, c.json) << c.comment;
    }
}

TEST(RecordExport, CsvHasABomAHeaderAndOneQuotedRowPerLiveItem) {
    const std::string csv = Exported(SampleRecord(), ExportFormat::Csv);
    ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    // The comment's line break lies inside a quoted field, so split on CR LF only.
    const std::vector<std::string> lines = Lines(csv.substr(3), "\r\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "key,parent,rel,file,size,name,location,text,comment,created,accessed,"
                        "modified,title,artist,album,tagComment,year,genre");
    EXPECT_EQ(lines[1].substr(0, 25), "x 0,,,false,5000,/cd/,/cd");
    EXPECT_NE(lines[3].find(",true,4096,song.mp3,/cd/A/,song.mp3,-,"), std::string::npos);
    EXPECT_NE(lines[3].find(",Píseň,"), std::string::npos);
    EXPECT_NE(lines[4].find(",\"read, \"\"me\"\" <b>&\",\"řádek 1\nžluťoučký\","),
              std::string::npos)
        << lines[4];
    EXPECT_EQ(csv.find("deleted"), std::string::npos);
}

TEST(RecordExport, JsonIsOneObjectALinePerLiveItem) {
    const std::string json = Exported(SampleRecord(), ExportFormat::Json);
    const std::vector<std::string> lines = Lines(json, "\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].rfind("{\"key\":\"x 2\",\"parent\":\"x 1\",\"rel\":\"4\",\"file\":true,"
                             "\"size\":4096,\"name\":\"song.mp3\",",
                             0),
              0u)
        << lines[2];
    EXPECT_NE(
        lines[3].find("\"text\":\"read, \\\"me\\\" <b>&\",\"comment\":\"řádek 1\\nžluťoučký\""),
        std::string::npos)
        << lines[3];
    EXPECT_EQ(json.find("deleted"), std::string::npos);
}

// The song has a length; readme.txt a date, a camera whose model a spreadsheet would run and a
// pixel size; the deleted row details no format may show.
DetailsByRow SampleDetails() {
    DetailsByRow details;
    details[2].durationMs = 3'723'000;
    details[3] = {"2019-05-04 12:34:56", "Canon, Inc.", "=EOS", 4000, 3000, {}};
    details[4].cameraMake = "deleted";
    return details;
}

TEST(RecordExport, DetailsFollowTheOtherColumnsOnlyWhenTheRecordHasSome) {
    const std::string plain = Exported(SampleRecord(), ExportFormat::Csv);
    const std::string csv = Exported(SampleRecord(), ExportFormat::Csv, SampleDetails());
    const std::vector<std::string> before = Lines(plain.substr(3), "\r\n");
    const std::vector<std::string> lines = Lines(csv.substr(3), "\r\n");
    ASSERT_EQ(lines.size(), before.size());
    const std::string added[] = {",taken,cameraMake,cameraModel,width,height,durationMs", ",,,,,,",
                                 ",,,,,,", ",,,,,,3723000",
                                 ",2019-05-04 12:34:56,\"Canon, Inc.\",'=EOS,4000,3000,"};
    for (std::size_t line = 0; line < lines.size(); ++line) {
        EXPECT_EQ(lines[line], before[line] + added[line]) << line;
    }
    EXPECT_EQ(csv.find("deleted"), std::string::npos);
}

TEST(RecordExport, JsonRowsHaveTheDetailsKnownAfterTheirOtherMembers) {
    const std::string plain = Exported(SampleRecord(), ExportFormat::Json);
    const std::string json = Exported(SampleRecord(), ExportFormat::Json, SampleDetails());
    const std::vector<std::string> before = Lines(plain, "\n");
    const std::vector<std::string> lines = Lines(json, "\n");
    ASSERT_EQ(lines.size(), before.size());
    const auto withEnd = [&](std::size_t line, const std::string& members) {
        return before[line].substr(0, before[line].size() - 1) + members + "}";
    };
    EXPECT_EQ(lines[0], before[0]);
    EXPECT_EQ(lines[1], before[1]);
    EXPECT_EQ(lines[2], withEnd(2, ",\"durationMs\":3723000"));
    EXPECT_EQ(lines[3],
              withEnd(3, ",\"taken\":\"2019-05-04 12:34:56\",\"cameraMake\":\"Canon, "
                         "Inc.\",\"cameraModel\":\"=EOS\",\"width\":4000,\"height\":3000"));
    EXPECT_EQ(json.find("deleted"), std::string::npos);
}

// Large records are written in batches made side by side: the lines still come in row order,
// deleted rows left out at a batch's edges too.
TEST(RecordExport, JsonAndCsvOfManyRowsKeepRowOrder) {
    Record record;
    record.AddItem(MakeItem(0, "/cd/", "/cd/", false, "", ""));
    for (std::size_t row = 1; row < 20000; ++row) {
        record.AddItem(MakeItem(row, "f" + std::to_string(row), "/cd/", true, "x 0", "4", 7));
    }
    for (const std::size_t deleted : {8191, 8192, 16383, 19999}) {
        record.items.BlankRow(deleted);
    }
    const std::vector<std::string> json = Lines(Exported(record, ExportFormat::Json), "\n");
    const std::vector<std::string> csv =
        Lines(Exported(record, ExportFormat::Csv).substr(3), "\r\n");
    ASSERT_EQ(json.size(), record.items.LiveItemCount());
    ASSERT_EQ(csv.size(), record.items.LiveItemCount() + 1);
    std::size_t line = 0;
    for (std::size_t row = 0; row < record.items.ItemCount(); ++row) {
        const std::string_view key = record.items[row].key();
        if (key.empty()) {
            continue;
        }
        ASSERT_EQ(json[line].rfind("{\"key\":\"" + std::string(key) + "\"", 0), 0u) << row;
        ASSERT_EQ(csv[line + 1].rfind(std::string(key) + ",", 0), 0u) << row;
        ++line;
    }
}

TEST(RecordExport, HtmlFoldsFoldersAndEscapesTexts) {
    const std::string html = Exported(SampleRecord(), ExportFormat::Html);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<title>Můj &lt;disk&gt;</title>"), std::string::npos);
    // The root is open, A folded, song.mp3 inside A, readme.txt after A's list is closed.
    const std::string expectedTree =
        "<ul>\n"
        "<li><details open><summary>/cd/<span class=\"size\">4 Kb </span></summary><ul>\n"
        "<li><details><summary>A<span class=\"size\">4 Kb </span></summary><ul>\n"
        "<li>song.mp3<span class=\"size\">4 Kb </span></li>\n"
        "</ul></details></li>\n"
        "<li>read, &quot;me&quot; &lt;b&gt;&amp;<span class=\"size\">904 byte</span>"
        "<span class=\"comment\">řádek 1&#10;žluťoučký</span></li>\n"
        "</ul></details></li>\n"
        "</ul>\n";
    EXPECT_NE(html.find(expectedTree), std::string::npos) << html;
    // Control characters of the texts (C0, DEL, C1) are numeric references: none is in the page
    // as it is, but the page's own line ends.
    std::vector<CdItem> items = SampleItems();
    items[3].displayText = "\x1b[2J\x1b]0;title\x07\tend\x7f";
    items[3].comment = "csi \xC2\x9B 31m, \xC2\xA0 stays";
    Record controls;
    for (const CdItem& item : items) {
        controls.AddItem(item);
    }
    const std::string page = Exported(controls, ExportFormat::Html);
    EXPECT_NE(page.find("<li>&#27;[2J&#27;]0;title&#7;&#9;end&#127;<span"), std::string::npos)
        << page;
    EXPECT_NE(page.find("csi &#155; 31m, \xC2\xA0 stays"), std::string::npos) << page;
    for (std::size_t at = 0; at < page.size(); ++at) {
        const auto byte = static_cast<unsigned char>(page[at]);
        EXPECT_TRUE(byte >= 0x20 || byte == '\n') << "byte " << int(byte) << " at " << at;
        EXPECT_NE(byte, 0x7F) << at;
        EXPECT_FALSE(byte == 0xC2 && at + 1 < page.size() &&
                     static_cast<unsigned char>(page[at + 1]) < 0xA0)
            << at;
    }
    // Self-contained: nothing loaded from elsewhere, nothing run.
    for (const char* outside : {"<script", "src=", "href=", "<link", "@import", "url("}) {
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    }
}

} // namespace
} // namespace kartotex
