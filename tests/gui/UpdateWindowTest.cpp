// "Aktualizovat..." of the record menu: the record shown scanned again from its medium, the
// summary of the changes, and the save in place on "Uložit" only.

#include "support/AppFixture.h"
#include "support/CompanionExtras.h"
#include "support/TempFolder.h"
#include "support/WhenShown.h"

#include "core/app/CatalogueStartup.h"
#include "core/app/RecordLoadSave.h"
#include "core/app/ScanFilters.h"
#include "core/browse/ItemPath.h"
#include "core/companion/CompanionStore.h"
#include "core/scan/ScanMoment.h"
#include "core/scan/ScanTestFolder.h"
#include "gui/scan/Form3.h"
#include "gui/scan/UpdateController.h"
#include "gui/shared/MainActions.h"
#include "gui/store/CatalogueController.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>
#include <string>

namespace kartotex {
namespace {

// Tests the update command of the main window against a real scanned folder. Start stores a record
// of that folder in the catalogue and shows it, ChangeMedium then alters the folder, and RunUpdate
// queues the folder answer and triggers the menu action. Each test first registers a WhenShown
// handler for the summary window, which closes it with a button so the update can finish. The
// tests then check the summary's counts and lists, the status bar, the catalogue file, the record
// shown, the questions `prompt` collected, and that the keyboard returns to the tree.
constexpr const char* kSummary = "UpdateSummary";

// Reads column 0 of every row of the list view named `name` in the summary. The result is sorted
// so the expected lists do not depend on the order the summary uses, e.g. at + "old" comes after
// at + "gone.txt".
QStringList ListedIn(QWidget* summary, const char* name) {
    const QAbstractItemModel* model = FindIn<QListView>(summary, name)->model();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row) {
        shown.append(model->index(row, 0).data().toString());
    }
    shown.sort();
    return shown;
}

// Returns the first row whose key is not empty and whose path on the medium equals `path`. When no
// row matches it throws, so a missing item fails the test instead of yielding a wrong row.
std::size_t RowAt(const Record& record, const std::string& path) {
    for (std::size_t row = 0; row < record.items.ItemCount(); ++row) {
        if (!record.items[row].key().empty() && ItemPathOnMedium(record.items[row]) == path) {
            return row;
        }
    }
    throw std::runtime_error("no row at " + path);
}

class UpdateWindowTest : public AppFixture {
  protected:
    scantest::ScanTestFolder place;
    // Declared after `place`, and members initialise in declaration order, so `place.Path()` is
    // ready here. The trailing slash makes `at` the prefix of every path the tests compare.
    std::string at = place.Path() + "/";

    // Stores the record "Disk" of `place` (a.txt, old/b.txt, gone.txt) with comments on a.txt
    // and old/b.txt and the display text "Bé" of old/b.txt, then shows it with the keyboard on
    // the tree. `extras` are stored with it; without choices the root comment notes none.
    void Start(std::optional<RecordExtras> extras = RecordExtras{}) {
        place.File("a.txt", "a");
        place.File("old/b.txt", "b");
        place.File("gone.txt", "g");
        // The scheme "Texty" lists txt, and FindScanFilter below takes its entries as the scan
        // filter.
        WriteFile("schemes.idx", "#Texty\r\ntxt\r\n#Obrázky\r\njpg\r\n");
        ScanOptions options;
        options.filter = FindScanFilter(context.Files().schemes, "Texty").entries;
        options.info = false; // the root comment tells nothing of the choices
        ScanResult scanned = RunScanCore(place.Path(), options, {}, CurrentScanMoment());
        ItemTable& items = scanned.record.items;
        items.SetComment(RowAt(scanned.record, at + "a.txt"), "Smlouva s úřadem");
        items.SetComment(RowAt(scanned.record, at + "old/b.txt"), "Účtenky");
        items.SetDisplayText(RowAt(scanned.record, at + "old/b.txt"), "Bé");
        // With default extras, the options of this scan are stored as the record's choices, so the
        // update reuses them and asks nothing (see the empty `prompt.messages`). With std::nullopt
        // no extras are stored at all.
        if (extras && !extras->scanChoices) {
            extras->scanChoices = options;
        }
        // A fatal assertion in this void helper returns only from Start; the calling test goes on
        // running.
        ASSERT_TRUE(PrepareCatalogue(context.Files().catalogue).ok);
        ASSERT_TRUE(StoreRecordAs(context.Files().catalogue, "Disk", items, {}, extras).ok);

        ShowWithKeyboardOnTree();
    }
    // The medium after the record was stored: a.txt grown, new.txt added, b.txt moved to new/,
    // gone.txt removed.
    void ChangeMedium() {
        place.File("a.txt", "grown");
        place.File("new.txt", "n");
        place.Folder("moved");
        // A rename keeps b.txt's content, and the summary lists it as moved. `old` is left empty
        // and is listed as removed.
        std::filesystem::rename(place / "old/b.txt", place / "moved/b.txt");
        std::filesystem::remove(place / "gone.txt");
    }
    void RunUpdate() {
        // The folder is queued before the trigger because the update asks for it during the
        // trigger.
        prompt.folderAnswers.enqueue(QString::fromStdString(place.Path()));
        window->Actions().mnuUpdate->trigger();
    }
    // Checks that the catalogue file is byte for byte the copy taken before the update, and that
    // the record shown still has b.txt under old/ with its comment.
    void ExpectRecordAsStored(const std::string& data) {
        EXPECT_EQ(ReadFile("data/cddata.idx"), data);
        const Record& shown = window->CurrentRecord();
        EXPECT_EQ(shown.items[RowAt(shown, at + "old/b.txt")].comment(), "Účtenky");
        EXPECT_EQ(window->Catalogue().CurrentCd().name, "Disk");
    }
    QString Status() { return Find<QLabel>("SbarPanel2")->text(); }
};

TEST_F(UpdateWindowTest, TheSummaryListsTheChangesAndUlozitStoresTheCarriedTexts) {
    Start();
    ChangeMedium();
    WhenShown summary(kSummary, [&](QWidget* window) {
        // Worked from ChangeMedium: added are moved and new.txt (2), removed are gone.txt and old
        // (2), changed is a.txt (1), moved is b.txt (1).
        EXPECT_EQ(FindIn<QLabel>(window, "lblCounts")->text(),
                  "Přidáno: 2, odebráno: 2, změněno: 1, přesunuto: 1");
        EXPECT_EQ(ListedIn(window, "lstAdded"),
                  QStringList({QString::fromStdString(at + "moved"),
                               QString::fromStdString(at + "new.txt")}));
        EXPECT_EQ(ListedIn(window, "lstRemoved"),
                  QStringList({QString::fromStdString(at + "gone.txt"),
                               QString::fromStdString(at + "old")}));
        EXPECT_EQ(ListedIn(window, "lstChanged"),
                  QStringList{QString::fromStdString(at + "a.txt")});
        EXPECT_EQ(ListedIn(window, "lstMoved"),
                  QStringList{QString::fromStdString(at + "old/b.txt -> " + at + "moved/b.txt")});
        FindIn<QAbstractButton>(window, "cmdSave")->click();
    });

    RunUpdate();

    EXPECT_EQ(summary.shown, 1);
    EXPECT_EQ(prompt.folderStarts, QStringList{QString::fromStdString(place.Path())});
    EXPECT_TRUE(prompt.messages.isEmpty()); // the record's own choices: nothing asked
    EXPECT_TRUE(prompt.inputs.isEmpty());
    EXPECT_EQ(Status(), "Záznam uložen...");
    // The record shown is the one stored, read back from the catalogue.
    Record stored;
    ASSERT_TRUE(
        LoadRecord(context.Files().catalogue, window->Catalogue().CurrentCd(), {}, stored).ok);
    // The stored record and the one shown must both carry the texts over to b.txt's new path.
    for (const Record* record : {&stored, &window->CurrentRecord()}) {
        EXPECT_EQ(record->items[RowAt(*record, at + "a.txt")].comment(), "Smlouva s úřadem");
        const ItemView moved = record->items[RowAt(*record, at + "moved/b.txt")];
        EXPECT_EQ(moved.comment(), "Účtenky");
        EXPECT_EQ(moved.displayText(), "Bé");
        // Start scanned with info off, so this root comment comes from the update itself.
        EXPECT_TRUE(record->items[0].comment().starts_with("Aktualizováno "));
    }
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Disk");
    const std::optional<RecordExtras> extras =
        ReadExtrasOf(context.Files().catalogue, window->Catalogue().CurrentCd());
    ASSERT_TRUE(extras.has_value());
    ASSERT_TRUE(extras->scanChoices.has_value());
    // The update stores the choices again, and the filter is still the txt from the "Texty"
    // scheme.
    EXPECT_EQ(extras->scanChoices->filter, std::vector<std::string>{"txt"});
    EXPECT_TRUE(KeyboardBackOnTree());
}

TEST_F(UpdateWindowTest, WithTheFingerprintsChoiceTheNewAndChangedFilesAreReadOnceStored) {
    ScanOptions choices;
    choices.filter = {"txt"};
    choices.fingerprints = true;
    Start(RecordExtras{{}, choices});
    ChangeMedium();
    WhenShown summary(kSummary,
                      [](QWidget* shown) { FindIn<QAbstractButton>(shown, "cmdSave")->click(); });

    RunUpdate();

    EXPECT_EQ(summary.shown, 1);
    // Three files are new or changed: a.txt grown, new.txt added and b.txt at its new path.
    // gone.txt is removed, so it is not counted.
    EXPECT_TRUE(Status().startsWith("Otisky spočítány: 3 souborů")) << Status().toStdString();
    EXPECT_EQ(test::FingerprintedPaths(context.Files().catalogue, window->Catalogue().CurrentCd()),
              (std::set<std::string>{"a.txt", "moved/b.txt", "new.txt"}));
    EXPECT_TRUE(KeyboardBackOnTree());
}

TEST_F(UpdateWindowTest, ZrusitOrEscapeLeaveTheRecordAsItWas) {
    Start();
    ChangeMedium();
    const std::string data = ReadFile("data/cddata.idx");
    // Both cases run on the same stored record, so each run sees the same changes. Each closing
    // must leave the data file and the status as they were.
    const struct {
        const char* how;
        std::function<void(QWidget*)> close;
    } cases[] = {
        {"Zrušit", [](QWidget* w) { FindIn<QAbstractButton>(w, "cmdCancel")->click(); }},
        {"Escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        // A new WhenShown is made for each case, so `summary.shown` counts that run only.
        WhenShown summary(kSummary, c.close);
        const QString status = Status();
        RunUpdate();
        EXPECT_EQ(summary.shown, 1) << c.how;
        ExpectRecordAsStored(data);
        EXPECT_EQ(Status(), status) << c.how;
        EXPECT_TRUE(KeyboardBackOnTree()) << c.how;
    }
}

TEST_F(UpdateWindowTest, CancelDuringTheScanLeavesTheRecord) {
    Start();
    ChangeMedium();
    const std::string data = ReadFile("data/cddata.idx");
    WhenShown summary(kSummary, [](QWidget* w) { FindIn<QAbstractButton>(w, "cmdSave")->click(); });
    // The cancel button of Form3 is clicked as soon as the scan starts, so the summary is never
    // reached and the Save handler never runs.
    QObject::connect(&window->Updater(), &UpdateController::ScanStarted, [this] {
        FindIn<QAbstractButton>(window->findChild<Form3*>(), "cmdCancel")->click();
    });

    RunUpdate();

    EXPECT_EQ(summary.shown, 0);
    EXPECT_EQ(Status(), "Scan přerušen...");
    EXPECT_FALSE(window->findChild<Form3*>()->isVisible());
    ExpectRecordAsStored(data);
    EXPECT_TRUE(KeyboardBackOnTree());
}

// The place lies on a volume of UUID 5E2F-11AA (udev's link to a device of the test's own),
// the record was scanned from 0F5C-0001.
TEST_F(UpdateWindowTest, AnotherMediumIsAskedAboutFirst) {
    // The mountinfo file and the disk folder written here are the ones set as
    // context.mediumSources.
    const test::TempFolder system;
    context.mediumSources = {system / "mountinfo", system / "disk"};
    std::filesystem::create_directories(system / "disk/by-uuid");
    test::WriteFile(system / "sdc1", "");
    std::filesystem::create_symlink("../../sdc1", system / "disk/by-uuid/5E2F-11AA");
    // The canonical path is used so the mounted path in mountinfo matches place's path even if the
    // temporary folder lies behind a symlink.
    test::WriteFile(system / "mountinfo",
                    "40 21 8:17 / " + std::filesystem::canonical(place.Path()).string() +
                        " rw - exfat " + (system / "sdc1").string() + " rw\n");
    RecordExtras extras;
    extras.medium.uuid = "0F5C-0001";
    Start(extras);
    ChangeMedium();
    const std::string data = ReadFile("data/cddata.idx");

    const struct {
        QMessageBox::StandardButton answer;
        int summaries;
    } cases[] = {{QMessageBox::No, 0}, {QMessageBox::Yes, 1}};
    for (const auto& c : cases) {
        // Cleared so each case sees only its own question.
        prompt.messages.clear();
        prompt.messageAnswers.enqueue(c.answer);
        WhenShown summary(kSummary,
                          [](QWidget* w) { FindIn<QAbstractButton>(w, "cmdCancel")->click(); });
        RunUpdate();
        ASSERT_EQ(prompt.messages.size(), 1);
        const MessageRequest& asked = prompt.messages[0];
        EXPECT_EQ(asked.text, "Médium v zadané cestě (UUID 5E2F-11AA) není médiem záznamu "
                              "(UUID 0F5C-0001). Aktualizovat záznam přesto?");
        EXPECT_EQ(asked.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(summary.shown, c.summaries);
        ExpectRecordAsStored(data);
        EXPECT_TRUE(KeyboardBackOnTree());
    }
}

// A record without extras whose root comment notes no choices: the filter is asked for, the
// first of schemes.idx offered.
TEST_F(UpdateWindowTest, ARecordThatNotesNoChoicesAsksForTheFilter) {
    Start(std::nullopt);
    ChangeMedium();
    const std::string data = ReadFile("data/cddata.idx");
    WhenShown summary(kSummary, [](QWidget* w) {
        EXPECT_EQ(FindIn<QLabel>(w, "lblCounts")->text(),
                  "Přidáno: 2, odebráno: 2, změněno: 1, přesunuto: 1");
        FindIn<QAbstractButton>(w, "cmdCancel")->click();
    });

    // The three runs use these answers in order: empty, a name no scheme has, and the lowercase
    // scheme name. Of the three runs only one reaches the summary, and only the unknown name leads
    // to a message.
    prompt.inputAnswers << ""
                        << "Nic takového"
                        << "texty";
    for (int run = 0; run < 3; ++run) {
        RunUpdate();
    }

    ASSERT_EQ(prompt.inputs.size(), 3);
    EXPECT_EQ(prompt.inputs[0].defaultText, "Texty");
    EXPECT_EQ(prompt.inputs[0].title, "Aktualizovat");
    ASSERT_EQ(prompt.messages.size(), 1); // the filter not found
    EXPECT_TRUE(prompt.messages[0].text.contains("Nic takového"));
    EXPECT_EQ(summary.shown, 1);
    ExpectRecordAsStored(data);
    EXPECT_TRUE(KeyboardBackOnTree());
}

TEST_F(UpdateWindowTest, OnlyAStoredRecordShownCanBeUpdated) {
    // StartWindow alone stores no record, so the catalogue is empty.
    StartWindow();
    QAction* update = window->Actions().mnuUpdate;
    EXPECT_FALSE(update->isEnabled()); // an empty catalogue

    // The old window is dropped so that Start shows a new one over the stored record.
    window.reset();
    Start();
    update = window->Actions().mnuUpdate;
    EXPECT_TRUE(update->isEnabled());
    window->Catalogue().ForgetCurrentCd(); // as after a scan not stored yet
    EXPECT_FALSE(update->isEnabled());
    // Triggering the disabled action must ask for no folder.
    update->trigger();
    EXPECT_TRUE(prompt.folderPrompts.isEmpty());
}

} // namespace
} // namespace kartotex
