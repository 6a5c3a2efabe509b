#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "core/export/RecordExport.h"
#include "gui/shared/MainActions.h"

#include <QAction>
#include <QDir>
#include <QLabel>

#include <string>

namespace kartotex {
namespace {

class ExportTest : public AppFixture {
  protected:
    void StartOnRecord(const std::string& name) {
        CatalogueBuilder catalogue;
        catalogue.Add(name, SampleItems());
        WriteFile("data/cdlist.idx", catalogue.listBytes);
        WriteFile("data/cddata.idx", catalogue.dataBytes);
        StartWindow().show();
    }
    // What the export of the record in memory holds in that format.
    std::string Expected(ExportFormat format, const std::string& name) {
        std::string bytes;
        {
            ByteWriter output([&bytes](const std::string& piece) { bytes += piece; });
            ExportRecord(window->CurrentRecord(), name, format, output);
        }
        return bytes;
    }
    QAction* ExportEntry() { return window->Actions().mnuExport; }
};

TEST_F(ExportTest, AsksForTheFileAndWritesTheFormatChosenWithIt) {
    StartOnRecord("Hudba/2024");
    const struct {
        qsizetype filter;
        ExportFormat format;
        QString file;
    } cases[] = {{0, ExportFormat::Csv, "hudba.csv"},
                 {1, ExportFormat::Html, "hudba.html"},
                 {2, ExportFormat::Json, "hudba.json"}};
    for (const auto& c : cases) {
        prompt.saveFileAnswers << SaveFileAnswer{DataPath(c.file), c.filter};
        ExportEntry()->trigger();
        EXPECT_EQ(ReadFile(c.file), Expected(c.format, "Hudba/2024")) << c.file.toStdString();
    }
    ASSERT_EQ(prompt.saveFileRequests.size(), 3);
    const SaveFileRequest& asked = prompt.saveFileRequests[0];
    EXPECT_EQ(asked.title, "Exportovat záznam");
    EXPECT_EQ(asked.suggestedName, "Hudba-2024.csv");
    EXPECT_EQ(asked.filters, QStringList({"Tabulka CSV (*.csv)", "Webová stránka HTML (*.html)",
                                          "Řádky JSON (*.json)"}));
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(Find<QLabel>("SbarPanel2")->text(),
              "Záznam byl exportován do souboru " + DataPath("hudba.json"));
}

TEST_F(ExportTest, CancellingWritesNothing) {
    StartOnRecord("Hudba");
    ExportEntry()->trigger();
    EXPECT_EQ(prompt.saveFileRequests.size(), 1);
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_TRUE(QDir(context.dataHome).entryList({"*.csv"}).isEmpty());
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsTold) {
    StartOnRecord("Hudba");
    WriteFile("hudba.csv", "stará data");
    // A file stands where the folder would be: no one can write there, not even root.
    const QString unreachable = DataPath("hudba.csv/kopie.csv");
    prompt.saveFileAnswers << SaveFileAnswer{unreachable, 0};
    ExportEntry()->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Soubor '" + unreachable + "' nelze vytvořit pro zápis.");
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(ReadFile("hudba.csv"), "stará data");
    EXPECT_FALSE(Find<QLabel>("SbarPanel2")->text().contains("exportován"));
}

} // namespace
} // namespace kartotex
