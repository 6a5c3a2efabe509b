/*
 * Tests the main window's start-up. This covers creating the data folder and catalogue files on
 * first start, and recovering from an interrupted save, an unusable companion database, a damaged
 * list file or a catalogue file that cannot be made. It also covers the order the records are
 * listed in, and how the window restores and stores its size and view layout. Each test prepares
 * files under the data home or values in the fake settings, starts the window and checks the
 * recorded prompts, the widgets shown and the files or settings left behind. Answers to prompts
 * come from a queue, so they must be queued before the window starts.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "core/app/Messages.h"
#include "core/store/CdItemFormat.h"
#include "gui/app/frmSplash.h"
#include "gui/browse/FolderListView.h"
#include "gui/shared/Form8.h"
#include "gui/shared/MainActions.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTreeView>

namespace kartotex {
namespace {

using StartupTest = AppFixture;

TEST_F(StartupTest, FirstStartCreatesTheCatalogueAndTheFileTypes) {
    Form1& form = StartWindow();
    // On a first start both catalogue files are created empty.
    EXPECT_EQ(ReadFile("data/cddata.idx"), "");
    EXPECT_EQ(ReadFile("data/cdlist.idx"), "");
    const std::string types = ReadFile("Asociace.idx");
    // The file-type list is written with 48 line ends, and its first line is mp3 followed by CR
    // LF.
    EXPECT_EQ(std::count(types.begin(), types.end(), '\n'), 48);
    EXPECT_EQ(types.substr(0, 5), "mp3\r\n");
    EXPECT_EQ(form.windowTitle(), "Kartotex v2.0");
    EXPECT_EQ(Find<QComboBox>("cmbCdList")->count(), 0);
    EXPECT_EQ(Find<QTreeView>("Strom")->model()->rowCount(), 0);
    // With no temporary folder configured, the send-to menu item shows a placeholder text.
    EXPECT_EQ(form.Actions().mnuSendToTemp->text(), ".> Nedefinováno <");
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(StartupTest, UnmakeableDataFolderEndsTheProgram) {
    // A plain file where the data folder belongs makes the folder impossible to create.
    WriteFile("data", "a file where the folder should be");
    // The window is built and started by hand so that the false result of Start can be checked
    // directly.
    window = std::make_unique<Form1>(context);
    EXPECT_FALSE(window->Start());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text,
              "Nelze vytvořit adresář 'Data'... Program nemůže pokračovat");
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Critical);
    // The settings must stay empty: a failed start stores nothing.
    EXPECT_TRUE(settings.values.isEmpty()); // nothing stored on the way out
}

TEST_F(StartupTest, AnInterruptedSaveIsFinishedOrDiscardedAndTheUserIsTold) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    catalogue.WriteTo(DataHomePath());
    // The leftover file repeats the catalogue's data bytes plus a partial record, which is the
    // state an interrupted save leaves.
    WriteFile("data/cddata.$$$", catalogue.dataBytes + "half a record");
    StartWindow();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Ukládání záznamu, které se minule nedokončilo, bylo "
                                       "zahozeno; katalog zůstal ve stavu před ním.");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Warning);
    // The leftover file is removed, and the one record written before it still loads.
    EXPECT_FALSE(QFile::exists(DataPath("data/cddata.$$$")));
    EXPECT_EQ(Find<QComboBox>("cmbCdList")->count(), 1);
}

TEST_F(StartupTest, ACompanionDatabaseThatCannotBeUsedIsToldOnceAndTheRecordsLoad) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    catalogue.WriteTo(DataHomePath());
    // Text that is not a database stands in the companion database's place.
    WriteFile("data/kartotex.db", "Toto není databáze.");
    Form1& form = StartWindow();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8(messages::kCompanionDamaged));
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(form.CurrentRecord().items.ItemCount(), 4u);
    // The damaged companion file is left as it was, and the record's four items still load.
    EXPECT_EQ(ReadFile("data/kartotex.db"), "Toto není databáze.");
}

TEST_F(StartupTest, ACatalogueFileThatCannotBeMadeIsToldAndTheWindowStillOpens) {
    // A folder at the list file's path makes that file impossible to create. The window still
    // opens enabled and reports the failure as critical.
    QDir().mkpath(DataPath("data/cdlist.idx"));
    Form1& form = StartWindow();
    EXPECT_TRUE(form.isEnabled());
    ASSERT_GE(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Soubory katalogu (data/cdlist.idx, data/cddata.idx) "
                                       "nelze vytvořit. Záznamy nebude možné uložit.");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Critical);
}

TEST_F(StartupTest, ListsRecordsSortedAndLoadsTheFirst) {
    CatalogueBuilder catalogue;
    // The names are added out of order so the test can show the list's own sorting.
    catalogue.Add("10", SampleItems("/a/"))
        .Add("Beta", SampleItems("/b/"))
        .Add("2", SampleItems("/c/"))
        .Add("alfa", SampleItems("/d/"));
    catalogue.WriteTo(DataHomePath());
    settings.Write("Kartotex", "Global", "TempDir", "/tmp/out");

    Form1& form = StartWindow();
    auto* combo = Find<QComboBox>("cmbCdList");
    ASSERT_EQ(combo->count(), 4);
    // The expected order compares digit runs as numbers, so 2 comes before 10, and puts capitals
    // first, so Beta comes before alfa.
    EXPECT_EQ(combo->itemText(0), "2");
    EXPECT_EQ(combo->itemText(1), "10");
    EXPECT_EQ(combo->itemText(2), "Beta");
    EXPECT_EQ(combo->itemText(3), "alfa");
    // The first record in sorted order, 2, is the one loaded, which is why its items start at /c/.
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(form.CurrentRecord().items[0].actualName(), "/c/");
    // The byte count in the status bar is the sum of ItemDataLength over the loaded record's
    // items.
    std::size_t length = 0;
    for (const CdItem& item : SampleItems("/c/")) {
        length += ItemDataLength(item);
    }
    EXPECT_EQ(Find<QLabel>("SbarPanel1")->text(),
              QString("4 objektů načteno (%1 byte )  ").arg(length));
    EXPECT_EQ(Find<QLabel>("SbarPanel2")->text(), "Záznam načten...");
    // The TempDir setting written before start becomes the text of the send-to menu item.
    EXPECT_EQ(form.Actions().mnuSendToTemp->text(), "/tmp/out");
}

TEST_F(StartupTest, DamagedListFileIsReportedOnceAndKept) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    // A broken entry is appended after a valid list, so the list file no longer parses cleanly.
    const std::string damaged = catalogue.listBytes + "Druhý\r\n 1 \r\n";
    WriteFile("data/cdlist.idx", damaged);
    WriteFile("data/cddata.idx", catalogue.dataBytes);
    // Answering No to the repair offer must leave the file untouched.
    prompt.messageAnswers << QMessageBox::No; // no repair

    Form1& form = StartWindow();
    EXPECT_EQ(Find<QComboBox>("cmbCdList")->count(), 1);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8(messages::kOfferRepair));
    EXPECT_TRUE(prompt.messages[0].text.endsWith('?'));
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(prompt.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // The file stays byte for byte as written, and no backup is made when the repair is declined.
    EXPECT_EQ(ReadFile("data/cdlist.idx"), damaged);
    EXPECT_FALSE(QFile::exists(DataPath("data/cdlist.idx.1.bak")));
    // The valid first entry still loads with its four items.
    EXPECT_EQ(form.CurrentRecord().items.ItemCount(), 4u);
}

TEST_F(StartupTest, DamagedListFileIsRepairedWhenTheUserAgrees) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems()).Add("Filmy", SampleItems("/film/"));
    // A third entry whose block lies past the data file's end, then a broken entry.
    const std::string damaged =
        catalogue.listBytes + "Hry\r\n 99999 \r\n 10 \r\n 1 \r\nDruhý\r\n 1 \r\n";
    WriteFile("data/cdlist.idx", damaged);
    WriteFile("data/cddata.idx", catalogue.dataBytes);
    prompt.messageAnswers << QMessageBox::Yes;

    Form1& form = StartWindow();
    // The first message is the repair offer; the second is the report built by RepairDone from its
    // figures and the two backup file names.
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8(messages::kOfferRepair));
    EXPECT_EQ(prompt.messages[1].text,
              QString::fromStdString(messages::RepairDone(
                  {2, 0, 1, 1, 0}, {"data/cdlist.idx.1.bak", "data/cddata.idx.1.bak"})));
    EXPECT_EQ(prompt.messages[1].title, "Kartotex");
    auto* records = Find<QComboBox>("cmbCdList");
    // After the repair only the two records whose blocks lie within the data file remain, sorted
    // Filmy before Hudba.
    ASSERT_EQ(records->count(), 2);
    EXPECT_EQ(records->itemText(0), "Filmy");
    EXPECT_EQ(records->itemText(1), "Hudba");
    EXPECT_EQ(form.CurrentRecord().items.ItemCount(), 4u);
    // The progress display shown during the repair is hidden again afterwards.
    EXPECT_FALSE(form.Progress().isVisible());
    // Both backups hold the files exactly as they were before the repair, and the data file itself
    // is unchanged.
    EXPECT_EQ(ReadFile("data/cdlist.idx.1.bak"), damaged);
    EXPECT_EQ(ReadFile("data/cddata.idx.1.bak"), catalogue.dataBytes);
    EXPECT_EQ(ReadFile("data/cddata.idx"), catalogue.dataBytes);
}

TEST_F(StartupTest, WithoutSavedSettingsTheListShowsAndNothingIsStored) {
    // With SaveSetting at 0 the window starts in the list presentation and writes nothing on
    // close.
    settings.Write("Kartotex", "Global", "SaveSetting", "0");
    Form1& form = StartWindow();
    form.show();
    EXPECT_EQ(form.CurrentViewMode(), ViewMode::None);
    EXPECT_FALSE(Find<QTreeView>("Strom")->isVisible());
    EXPECT_TRUE(Find<QWidget>("lstManazer")->isVisible());
    EXPECT_TRUE(Find<QWidget>("Frame2")->isVisible());
    // The settings are copied before close so any value written on exit would show as a
    // difference.
    const auto before = settings.values;
    form.close();
    EXPECT_EQ(settings.values, before);
}

TEST_F(StartupTest, FirstStartShowsTheTreeAndStoresTheWindowOnExit) {
    Form1& form = StartWindow();
    form.ShowAsConfigured();
    EXPECT_EQ(form.CurrentViewMode(), ViewMode::Tree);
    EXPECT_TRUE(Find<QTreeView>("Strom")->isVisible());
    form.close();
    // Every one of these preference keys must be written on exit after a first start.
    for (const char* key : {"Tool1", "Tool2", "Tool3", "QuickInfo", "Layout", "Form1Width",
                            "Form1Height", "WState"}) {
        EXPECT_TRUE(settings.values.contains(QString("Kartotex/Preference/") + key)) << key;
    }
    EXPECT_EQ(settings.values.value("Kartotex/Preference/Tool1"), "True");
    EXPECT_EQ(settings.values.value("Kartotex/Preference/Layout"), "1");
    EXPECT_EQ(settings.values.value("Kartotex/Preference/WState"), "0");
}

TEST_F(StartupTest, TheSplashStandsInTheMiddleOfTheScreen) {
    Form1 form(context); // not shown yet, as while the program starts
    form.move(20, 20);
    frmSplash splash(&form);
    splash.show();
    const QPoint middle = splash.screen()->availableGeometry().center();
    EXPECT_LE((splash.frameGeometry().center() - middle).manhattanLength(), 2)
        << splash.frameGeometry().center().x() << "," << splash.frameGeometry().center().y();
}

// "Form1Width" and "Form1Height" are the outer size, frame included; the offscreen platform frames
// its windows, so a size restored as the inner one grows by the frame at every start.
TEST_F(StartupTest, StartExitStartKeepsTheWindowSize) {
    const QString width = "Kartotex/Preference/Form1Width";
    const QString height = "Kartotex/Preference/Form1Height";
    // The comment's 700 × 550 pixels imply 15 stored units per pixel: 10500 / 15 = 700 and 8250 /
    // 15 = 550.
    settings.values.insert(width, "10500"); // 700 × 550 pixels at 96 dpi
    settings.values.insert(height, "8250");
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        Form1& form = StartWindow();
        form.ShowAsConfigured();
        // This checks the premise of the test: without a frame, the outer and inner sizes would
        // match and nothing would grow.
        ASSERT_NE(form.frameGeometry().size(), form.size()) << "the platform draws no frame";
        form.close();
        // Each of the three starts must store back exactly the values read, so no frame is added
        // on any cycle.
        EXPECT_EQ(settings.values.value(width), "10500");
        EXPECT_EQ(settings.values.value(height), "8250");
    }
}

// A stored size beyond all reason stands for the largest window, text or a negative number for
// the smallest; none of them overflows on the way to pixels.
TEST_F(StartupTest, StoredSizesOutOfRangeAreHeldWithinLimits) {
    // The helper stores the same value as width and height, starts and closes the window, and
    // returns the outer width it got.
    const auto outerWidth = [&](const char* stored) {
        settings.values.insert("Kartotex/Preference/Form1Width", stored);
        settings.values.insert("Kartotex/Preference/Form1Height", stored);
        Form1& form = StartWindow();
        form.ShowAsConfigured();
        const int width = form.frameGeometry().width();
        form.close();
        return width;
    };
    // The limits are measured first so the out-of-range values can be compared with them.
    const int largest = outerWidth("500000");
    const int smallest = outerWidth("0");
    EXPECT_GT(largest, outerWidth("10500"));
    EXPECT_GT(outerWidth("10500"), smallest);
    for (const char* stored : {"1e30", "18446744073709551615", "9.1e31", "1e999999"}) {
        // Every huge value maps to the largest width, except 1e999999, which is expected to give
        // the smallest.
        EXPECT_EQ(outerWidth(stored), stored == std::string("1e999999") ? smallest : largest)
            << stored;
    }
    // Negative numbers, text and an empty value all give the smallest width.
    for (const char* stored : {"-1e30", "-5", "abc", ""}) {
        EXPECT_EQ(outerWidth(stored), smallest) << stored;
    }
}

TEST_F(StartupTest, StoredLayoutChoosesThePresentationAndIsStoredBackAsRead) {
    using Style = FolderListView::Style;
    // Each case pairs a stored Layout value with the view mode it selects, the list style expected
    // and the value stored back on close.
    const struct {
        const char* stored;
        ViewMode mode;
        Style style; // the list's; modes 0 and 1 leave it as it was built
        const char* storedBack;
    } cases[] = {{"0", ViewMode::None, Style::Details, "0"},
                 {"1", ViewMode::Tree, Style::Details, "1"},
                 {"2", ViewMode::LargeIcons, Style::LargeIcons, "2"},
                 {"3", ViewMode::SmallIcons, Style::SmallIcons, "3"},
                 {"4", ViewMode::List, Style::List, "4"},
                 {"5", ViewMode::Details, Style::Details, "5"},
                 // A mode the program does not have stands for the tree.
                 {"9", ViewMode::Tree, Style::Details, "1"},
                 {"-1", ViewMode::Tree, Style::Details, "1"}};
    // Each pass starts a fresh window with the case's stored Layout value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.Write("Kartotex", "Preference", "Layout", c.stored);
        Form1& form = StartWindow();
        form.show();
        const bool tree = c.mode == ViewMode::Tree;
        EXPECT_EQ(form.CurrentViewMode(), c.mode);
        // The tree and the list are shown exclusively: only the tree in tree mode, only the list
        // otherwise.
        EXPECT_EQ(Find<QTreeView>("Strom")->isVisible(), tree);
        EXPECT_EQ(Find<FolderListView>("lstManazer")->isVisible(), !tree);
        EXPECT_EQ(Find<FolderListView>("lstManazer")->CurrentStyle(), c.style);
        // Both open commands are enabled only in tree mode.
        EXPECT_EQ(form.Actions().OpenStrom->isEnabled(), tree);
        EXPECT_EQ(form.Actions().optionButtons.open->isEnabled(), tree);
        form.close();
        // An unknown value is stored back as 1, the tree it was read as, rather than as written.
        EXPECT_EQ(settings.values.value("Kartotex/Preference/Layout"), c.storedBack);
    }
}

} // namespace
} // namespace kartotex
