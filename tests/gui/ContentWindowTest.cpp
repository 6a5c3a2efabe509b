// The commands that read files' contents from the window: "Spočítat otisky..." and "Ověřit
// médium..." for the record shown, "Porovnat záznamy..." for two records or folders; each asks
// through the prompt, reads on a worker and shows its report, the keyboard back where it was.

#include "support/AppFixture.h"
#include "support/ContentReport.h"
#include "support/WhenShown.h"

#include "core/app/CatalogueStartup.h"
#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "core/app/ScanFilters.h"
#include "core/companion/CompanionStore.h"
#include "core/scan/ScanMoment.h"
#include "core/scan/ScanTestFolder.h"
#include "gui/shared/MainActions.h"
#include "gui/store/CatalogueController.h"

#include <QAction>

namespace kartotex {
namespace {

class ContentWindowTest : public AppFixture {
  protected:
    scantest::ScanTestFolder place;

    // Stores the record "Disk" of `place` (a.txt, d/b.txt) without fingerprints and shows it
    // with the keyboard on the tree.
    void Start() {
        place.File("a.txt", "aaa");
        place.File("d/b.txt", "bb");
        WriteFile("schemes.idx", "#Texty\r\ntxt\r\n");
        ScanOptions options;
        options.filter = FindScanFilter(context.Files().schemes, "Texty").entries;
        ScanResult scanned = RunScanCore(place.Path(), options, {}, CurrentScanMoment());
        ASSERT_TRUE(PrepareCatalogue(context.Files().catalogue).ok);
        ASSERT_TRUE(StoreRecordAs(context.Files().catalogue, "Disk", scanned.record.items, {},
                                  RecordExtras{scanned.medium, options})
                        .ok);
        ShowWithKeyboardOnTree();
    }
    ContentReport Run(QAction* command) {
        ContentReport report;
        WhenShown shown(kContentReport, ReadAndClose(report));
        command->trigger();
        EXPECT_EQ(shown.shown, 1);
        return report;
    }
    std::size_t FingerprintsKept() {
        return ReadItemExtras(context.Files().catalogue, window->Catalogue().CurrentCd()).size();
    }
};

TEST_F(ContentWindowTest, FingerprintsAreReadFromTheMediumOnceAndKept) {
    Start();
    for (const char* expected : {"Otisky spočítány: 2 souborů", "Otisky spočítány: 0 souborů"}) {
        prompt.folderAnswers.enqueue(QString::fromStdString(place.Path()));
        const ContentReport report = Run(window->Actions().mnuFingerprint);
        EXPECT_TRUE(report.verdict.startsWith(QString::fromUtf8(expected))) << expected;
        EXPECT_TRUE(report.lines.isEmpty());
        EXPECT_EQ(FingerprintsKept(), 2U);
        EXPECT_TRUE(KeyboardBackOnTree());
    }
    EXPECT_EQ(prompt.folderStarts.first(), QString::fromStdString(place.Path()));
}

TEST_F(ContentWindowTest, TheCheckOfTheMediumTellsAChangedAndANewFile) {
    Start();
    prompt.folderAnswers.enqueue(QString::fromStdString(place.Path()));
    Run(window->Actions().mnuFingerprint);
    place.File("a.txt", "grown");
    place.File("c.txt", "c");
    prompt.folderAnswers.enqueue(QString::fromStdString(place.Path()));
    const ContentReport report = Run(window->Actions().mnuVerify);
    EXPECT_EQ(report.verdict, "Médium se od záznamu liší. Ověřených otisků: 1.");
    EXPECT_EQ(report.lines,
              QStringList({"~ a.txt   (jiná velikost nebo datum)", "+ c.txt   (nový)"}));
    EXPECT_TRUE(KeyboardBackOnTree());
}

TEST_F(ContentWindowTest, AMediumWhoseRecordHasNoFingerprintIsNotPassedAsAMatch) {
    Start();
    prompt.folderAnswers.enqueue(QString::fromStdString(place.Path()));
    WhenShown shown(kContentReport, [](QWidget* report) { report->close(); });
    window->Actions().mnuVerify->trigger();
    EXPECT_EQ(shown.shown, 0);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, QString::fromStdString(messages::NothingToVerify("Disk")));
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(KeyboardBackOnTree());
}

TEST_F(ContentWindowTest, ARecordIsComparedWithAFolder) {
    Start();
    prompt.folderAnswers.enqueue(QString::fromStdString(place.Path()));
    Run(window->Actions().mnuFingerprint);
    place.File("d/b.txt", "BB");
    prompt.inputAnswers.enqueue(QStringLiteral("Disk"));
    prompt.inputAnswers.enqueue(QString::fromStdString(place.Path()));
    const ContentReport report = Run(window->Actions().mnuCompare);
    EXPECT_TRUE(report.verdict.endsWith(
        QStringLiteral("Ne každý soubor z A je v B: chybí 0, jiný obsah má 1.")))
        << report.verdict.toStdString();
    EXPECT_EQ(report.lines, QStringList{"~ d/b.txt   (otisk)"});
    EXPECT_TRUE(KeyboardBackOnTree());
}

// A record without fingerprints meets the folder's files by name and size, and says so even of
// the files only the folder has, which do have fingerprints.
TEST_F(ContentWindowTest, ARecordWithoutFingerprintsIsComparedByNameAndSize) {
    Start();
    place.File("c.txt", "c");
    prompt.inputAnswers.enqueue(QStringLiteral("Disk"));
    prompt.inputAnswers.enqueue(QString::fromStdString(place.Path()));
    const ContentReport report = Run(window->Actions().mnuCompare);
    EXPECT_EQ(report.lines, QStringList{"+ c.txt   (jméno a velikost)"});
    EXPECT_TRUE(KeyboardBackOnTree());
}

} // namespace
} // namespace kartotex
