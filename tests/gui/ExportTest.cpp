/*
 * Drives the main window's export command on a one-record catalogue and checks the exact bytes
 * written as CSV, HTML and JSON. It also covers the refusal to write over the catalogue's own data
 * files, cancelling, and a path that cannot be created. Each test builds the catalogue through
 * StartOnRecord and queues answers on the fixture's prompt before triggering the menu action. It
 * then inspects the written file, the recorded prompts and the status bar label. The expected
 * outputs are fixed strings built from the sample items, so a change to any header, separator or
 * line end in a format shows up as a byte mismatch.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "gui/shared/MainActions.h"

#include <QAction>
#include <QDir>
#include <QLabel>

#include <iterator>
#include <string>

namespace kartotex {
namespace {

// Every test calls StartOnRecord before ExportEntry, because `window` exists only once StartWindow
// has run.
class ExportTest : public AppFixture {
  protected:
    // The catalogue is written to the data home before the window starts, so the window reads it
    // at start. The record name reaches the output: "Hudba/2024" becomes the HTML title and, as
    // the first test expects, the suggested name "Hudba-2024.csv".
    void StartOnRecord(const std::string& name) {
        CatalogueBuilder catalogue;
        catalogue.Add(name, SampleItems());
        catalogue.WriteTo(DataHomePath());
        StartWindow().show();
    }
    // The action is triggered directly, so no menu has to be opened or navigated.
    QAction* ExportEntry() { return window->Actions().mnuExport; }
};

// The record of SampleItems as each format writes it.
const std::string kCsv =
    "\xEF\xBB\xBFkey,parent,rel,file,size,name,location,text,comment,created,accessed,modified,"
    "title,artist,album,tagComment,year,genre\r\n"
    "x 0,,,false,5000,/cd/,/cd/,/cd/,-,,,,,,,,,\r\n"
    "x 1,x 0,4,false,4096,A,/cd/,A,-,,,,,,,,,\r\n"
    "x 2,x 1,4,true,4096,song.mp3,/cd/A/,song.mp3,-,,,,,,,,,\r\n"
    "x 3,x 0,4,true,904,readme.txt,/cd/,readme.txt,-,,,,,,,,,\r\n";
// Builds one JSON line per item. Strings are quoted, `file` and `size` are left bare as JSON
// literals, `text` repeats `name`, and the date and tag fields stay empty. Each object ends with
// "\n", so kJson holds one object per line.
std::string JsonRow(const std::string& key, const std::string& parent, const std::string& rel,
                    const std::string& file, const std::string& size, const std::string& name,
                    const std::string& location) {
    return "{\"key\":\"" + key + "\",\"parent\":\"" + parent + "\",\"rel\":\"" + rel +
           "\",\"file\":" + file + ",\"size\":" + size + ",\"name\":\"" + name +
           "\",\"location\":\"" + location + "\",\"text\":\"" + name +
           "\",\"comment\":\"-\",\"created\":\"\",\"accessed\":\"\",\"modified\":\"\","
           "\"title\":\"\",\"artist\":\"\",\"album\":\"\",\"tagComment\":\"\",\"year\":\"\","
           "\"genre\":\"\"}\n";
}
// The rows follow kCsv's order: the root x 0 with empty parent and rel, folder A under it,
// song.mp3 under A, and readme.txt under the root.
const std::string kJson = JsonRow("x 0", "", "", "false", "5000", "/cd/", "/cd/") +
                          JsonRow("x 1", "x 0", "4", "false", "4096", "A", "/cd/") +
                          JsonRow("x 2", "x 1", "4", "true", "4096", "song.mp3", "/cd/A/") +
                          JsonRow("x 3", "x 0", "4", "true", "904", "readme.txt", "/cd/");
// The 4096-byte items are expected as "4 Kb " with a trailing space, and the 904-byte file as "904
// byte". Only the root's <details> is open, and files are plain <li> entries without <details>.
const std::string kHtml =
    "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"generator\" content=\"Kartotex\">\n<style>\n"
    "body{font-family:sans-serif;margin:1.5em}\n"
    "ul{list-style:none;padding-left:1.4em;margin:0}\n"
    "summary{cursor:pointer;font-weight:bold}\n"
    ".size{color:#666;margin-left:.8em}\n"
    ".comment{color:#2a5d8f;font-style:italic;margin-left:.8em}\n"
    "</style>\n<title>Hudba/2024</title>\n</head>\n<body>\n<h1>Hudba/2024</h1>\n<ul>\n"
    "<li><details open><summary>/cd/<span class=\"size\">4 Kb </span></summary><ul>\n"
    "<li><details><summary>A<span class=\"size\">4 Kb </span></summary><ul>\n"
    "<li>song.mp3<span class=\"size\">4 Kb </span></li>\n"
    "</ul></details></li>\n"
    "<li>readme.txt<span class=\"size\">904 byte</span></li>\n"
    "</ul></details></li>\n"
    "</ul>\n</body>\n</html>\n";

// The typed extension decides the format; the kind chosen in the file chooser only when the name
// has none of csv, html and json.
TEST_F(ExportTest, AsksForTheFileAndWritesTheFormatItsNameOrKindAsksFor) {
    StartOnRecord("Hudba/2024");
    // Filter indexes follow the filter list asserted below: 0 is CSV, 1 is HTML, 2 is JSON.
    // `bytes` refers to the file-scope constants, which outlive the array. "ceska.JSON" expects
    // JSON, so case is ignored in the extension. "bez-pripony" with filter 1 gives HTML and
    // "jina.txt" with filter 2 gives JSON, because neither name has a known extension.
    const struct {
        qsizetype filter;
        QString file;
        const std::string& bytes;
    } cases[] = {{0, "hudba.csv", kCsv},    {1, "hudba.html", kHtml}, {2, "hudba.json", kJson},
                 {0, "ceska.html", kHtml},  {1, "ceska.JSON", kJson}, {2, "ceska.csv", kCsv},
                 {1, "bez-pripony", kHtml}, {2, "jina.txt", kJson}};
    for (const auto& c : cases) {
        // One answer is queued per trigger; the size check after the loop confirms each export
        // asked exactly once.
        prompt.saveFileAnswers << SaveFileAnswer{DataPath(c.file), c.filter};
        ExportEntry()->trigger();
        EXPECT_EQ(ReadFile(c.file), c.bytes) << c.file.toStdString();
    }
    ASSERT_EQ(prompt.saveFileRequests.size(), std::size(cases));
    // Only the first request's title, name and filters are checked; the later requests are only
    // counted.
    const SaveFileRequest& asked = prompt.saveFileRequests[0];
    EXPECT_EQ(asked.title, "Exportovat záznam");
    EXPECT_EQ(asked.suggestedName, "Hudba-2024.csv");
    EXPECT_EQ(asked.filters, QStringList({"Tabulka CSV (*.csv)", "Webová stránka HTML (*.html)",
                                          "Řádky JSON (*.json)"}));
    EXPECT_TRUE(prompt.messages.isEmpty());
    // The status bar keeps the last export, which is jina.txt, the final case.
    EXPECT_EQ(Find<QLabel>("SbarPanel2")->text(),
              "Záznam byl exportován do souboru " + DataPath("jina.txt"));
}

// The window applies the command line's rule: the catalogue's own files are refused, as they are
// named, before anything is written.
TEST_F(ExportTest, RefusesTheCataloguesOwnFiles) {
    StartOnRecord("Hudba");
    // The file is read before the export so it can be compared byte for byte after the refusal.
    const std::string data = ReadFile("data/cddata.idx");
    prompt.saveFileAnswers << SaveFileAnswer{DataPath("data/cddata.idx"), 0};
    ExportEntry()->trigger();
    // Exactly one error message is expected, and it names the full path of the refused file.
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Do souboru '" + DataPath("data/cddata.idx") +
                                           "' nelze exportovat: program v něm uchovává svá "
                                           "data (katalog, filtry, typy souborů nebo nastavení).");
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(ReadFile("data/cddata.idx"), data);
    // Without a success text in the status bar, the export is shown to have stopped before
    // writing.
    EXPECT_FALSE(Find<QLabel>("SbarPanel2")->text().contains("exportován"));
}

TEST_F(ExportTest, CancellingWritesNothing) {
    StartOnRecord("Hudba");
    // No answer is queued, so the single save-file request gets none. The check on *.csv files in
    // the data home then shows that nothing was written.
    ExportEntry()->trigger();
    EXPECT_EQ(prompt.saveFileRequests.size(), 1);
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_TRUE(QDir(context.dataHome).entryList({"*.csv"}).isEmpty());
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsTold) {
    StartOnRecord("Hudba");
    // A regular file named hudba.csv means "hudba.csv/kopie.csv" has a parent that is not a
    // directory, so the path cannot be opened.
    WriteFile("hudba.csv", "stará data");
    // A file stands where the folder would be: no one can write there, not even root.
    const QString unreachable = DataPath("hudba.csv/kopie.csv");
    prompt.saveFileAnswers << SaveFileAnswer{unreachable, 0};
    ExportEntry()->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    // Unlike the refusal above, this error is expected with a Warning icon.
    EXPECT_EQ(prompt.messages[0].text, "Soubor '" + unreachable + "' nelze vytvořit pro zápis.");
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Warning);
    // The file standing in the way must keep its old content.
    EXPECT_EQ(ReadFile("hudba.csv"), "stará data");
    EXPECT_FALSE(Find<QLabel>("SbarPanel2")->text().contains("exportován"));
}

} // namespace
} // namespace kartotex
