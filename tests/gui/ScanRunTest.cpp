/*
 * Tests scanning a folder into a new record from the new-record dialog Form2, run by
 * ScanController. Start walks the folder under the busy window Form3 and prunes empty folders
 * under the progress window. The result replaces the loaded record in memory, and a save may
 * follow under the dialog's name. The fixture stores a record "Hudba", starts the window and opens
 * the dialog on the test folder `place`, which each test fills first. Tests then check the record,
 * the status bar, the visible windows, the prompts answered and the catalogue files. ShowWatcher
 * counts a window's showings through an event filter, noting its label and owner at each.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"
#include "support/ContentReport.h"
#include "support/WhenShown.h"

#include "core/app/RecordLoadSave.h"
#include "core/medium/MediumReader.h"
#include "core/scan/ScanTestFolder.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/scan/Form2.h"
#include "gui/scan/Form3.h"
#include "gui/scan/PruneProgress.h"
#include "gui/scan/ScanController.h"
#include "gui/shared/Form8.h"
#include "gui/shared/MainActions.h"
#include "gui/store/CatalogueController.h"
#include "gui/store/SaveController.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace kartotex {
namespace {

// Counts how often a window was shown and what its label said then.
class ShowWatcher final : public QObject {
  public:
    explicit ShowWatcher(QWidget* watched, const char* labelName)
        : watched_(watched), labelName_(labelName) {
        // As event filter of the watched widget, the watcher sees each Show event before the
        // widget handles it.
        watched->installEventFilter(this);
    }
    int shown = 0;
    QString textWhenShown;
    // The window a window manager keeps it above.
    const QWindow* ownerWhenShown = nullptr;

  protected:
    // Both paths return false, so the event still reaches the window. The label is read at the
    // moment of showing because its text may change later.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == watched_ && event->type() == QEvent::Show) {
            ++shown;
            const auto* label = watched_->findChild<QLabel*>(labelName_);
            if (label == nullptr) {
                ADD_FAILURE() << "no label " << labelName_.toStdString();
                return false;
            }
            textWhenShown = label->text();
            // The native window's transient parent is the window it was shown above, which is
            // compared with the busy window in the pruning test.
            ownerWhenShown = watched_->windowHandle()->transientParent();
        }
        return false;
    }

  private:
    QWidget* watched_;
    QString labelName_;
};

class ScanRunTest : public AppFixture {
  protected:
    scantest::ScanTestFolder place;

    // Starts on the stored record "Hudba" and opens the new-record dialog on a folder scan of
    // `place` with the first filter (mp3, exe, rar...).
    Form2& StartOnStoredRecord() {
        CatalogueBuilder catalogue;
        catalogue.Add("Hudba", SampleItems());
        catalogue.WriteTo(DataHomePath());
        StartWindow();
        Form2& dialog = window->NewRecordDialog();
        dialog.show();
        // Option2 and the path set here are the ones each test's Start uses, unless the test
        // changes them after.
        Control<QAbstractButton>("Option2")->click();
        Control<QLineEdit>("txtCesta")->setText(QString::fromStdString(place.Path()));
        return dialog;
    }
    template <typename T> T* Control(const char* name) {
        return FindIn<T>(&window->NewRecordDialog(), name);
    }
    // Command1 starts the run; the walk, the pruning and any automatic save are over by the time
    // click returns, which is why tests check results straight after.
    void Start() { Control<QAbstractButton>("Command1")->click(); }
    QString Status() { return Find<QLabel>("SbarPanel2")->text(); }
    QString Summary() { return Find<QLabel>("SbarPanel1")->text(); }

    // The loaded record "Hudba", as it must stay after a run that did not complete.
    void ExpectStoredRecordUntouched(const QString& summary) {
        // SampleItems() makes four items rooted at "/cd/", and index 0 in the record list is
        // "Hudba".
        EXPECT_EQ(window->CurrentRecord().items.ItemCount(), 4u);
        EXPECT_EQ(window->CurrentRecord().items[0].actualName(), "/cd/");
        EXPECT_EQ(window->CurrentRecord().tree.NodeCount(), 4u);
        EXPECT_EQ(Find<QComboBox>("cmbCdList")->currentIndex(), 0);
        EXPECT_EQ(window->Catalogue().CurrentCd().name, "Hudba");
        EXPECT_EQ(Summary(), summary);
    }
};

TEST_F(ScanRunTest, FolderScanReplacesTheLoadedRecord) {
    place.File("a.mp3", "12345");
    place.File("b.txt", "skipped by the filter");
    place.File("sub/c.mp3", "123");
    place.File("sub/d.doc");
    Form2& dialog = StartOnStoredRecord();
    Control<QLineEdit>("txtName")->setText("Nový");
    ShowWatcher progress(&window->Progress(), "lblText");
    QSignalSpy started(&window->Scanner(), &ScanController::ScanStarted);

    Start();

    EXPECT_EQ(started.count(), 1);
    const Record& record = window->CurrentRecord();
    EXPECT_EQ(record.tree.NodeCount(), 4u); // root, a.mp3, sub, sub/c.mp3
    EXPECT_EQ(record.items[0].displayText(), "Nový");
    EXPECT_EQ(record.items[0].location(), place.Path());
    // The root's size counts every file under the folder, filtered out or not. a.mp3 has 5 bytes,
    // b.txt 21, sub/c.mp3 3 and sub/d.doc 0, 29 in all, while the tree keeps only the matching
    // files.
    EXPECT_EQ(record.items[0].size(), 5 + 21 + 3);
    EXPECT_TRUE(record.items[0].comment().starts_with("        +++ Kořen stromu +++\r\n"));
    EXPECT_EQ(Summary(), RecordSummary(record));
    EXPECT_TRUE(Summary().startsWith("4 objektů načteno ("));
    EXPECT_EQ(Status(), "Scan dokončen...");
    auto* records = Find<QComboBox>("cmbCdList");
    EXPECT_EQ(records->count(), 1);
    // The list keeps the stored record but selects none, as the record in memory is not a stored
    // one.
    EXPECT_EQ(records->currentIndex(), -1);
    EXPECT_TRUE(window->Catalogue().CurrentCd().name.empty());
    EXPECT_EQ(window->Browser().Navigation().CurrentFolderPath(), place.Path() + "/");
    EXPECT_EQ(progress.shown, 0); // nothing to prune
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Control<QLineEdit>("txtName")->text(), "Nový"); // hidden with its contents
    auto* busy = window->findChild<Form3*>();
    ASSERT_NE(busy, nullptr);
    EXPECT_FALSE(busy->isVisible());
    // The busy window's Label2 tooltip holds a path under the scanned folder.
    EXPECT_TRUE(FindIn<QLabel>(busy, "Label2")
                    ->toolTip()
                    .startsWith(QString::fromStdString(place.Path()) + "/"));
}

// The scanned record knows its medium before it is stored (the panel shows it beside the root)
// and keeps it once stored.
TEST_F(ScanRunTest, AScannedRecordKnowsItsMedium) {
    place.File("a.mp3", "12345");
    StartOnStoredRecord();
    EXPECT_FALSE(window->Browser().Medium().has_value()); // "Hudba" was stored without one
    Start();
    const std::optional<MediumIdentity>& medium = window->Browser().Medium();
    ASSERT_TRUE(medium.has_value());
    // The identity is read again with the same scan moment, so mount point and device are compared
    // on equal terms. The moment itself must lie within 60 seconds of now.
    const MediumIdentity expected = ReadMediumIdentity(place.Path(), medium->scanMoment);
    EXPECT_EQ(medium->mountPoint, expected.mountPoint);
    EXPECT_EQ(medium->device, expected.device);
    EXPECT_NEAR(static_cast<double>(medium->scanMoment), static_cast<double>(std::time(nullptr)),
                60);
    ASSERT_TRUE(medium->freeBytes.has_value());
    EXPECT_FALSE(Find<QLabel>("capMediumFree")->isHidden());

    // Its save keeps the medium with the stored record,
    const MediumIdentity scanned = *medium;
    prompt.inputAnswers << "Nový";
    window->Saver().SaveCd(false);
    const CataloguePaths paths = window->Catalogue().Paths();
    const RecordListRead list = ReadRecordList(paths);
    // The ASSERT_LT guards the case where "Nový" was not found in the read list.
    const std::size_t stored = FindCdEntry(list.entries, "Nový");
    ASSERT_LT(stored, list.entries.size());
    const std::optional<RecordExtras> extras = ReadExtrasOf(paths, list.entries[stored]);
    ASSERT_TRUE(extras.has_value());
    EXPECT_EQ(extras->medium.mountPoint, scanned.mountPoint);
    EXPECT_EQ(extras->medium.scanMoment, scanned.scanMoment);
    EXPECT_EQ(extras->medium.freeBytes, scanned.freeBytes);
    // And the choices it was scanned with, which an update takes again.
    ASSERT_TRUE(extras->scanChoices.has_value());
    EXPECT_FALSE(extras->scanChoices->filter.empty());
}

TEST_F(ScanRunTest, TheBusyWindowShowsWhileTheWalkRuns) {
    place.File("a.mp3");
    StartOnStoredRecord();
    bool checked = false;
    // The lambda runs on ScanStarted while the walk is under way, which is the only time the busy
    // window must be up.
    QObject::connect(&window->Scanner(), &ScanController::ScanStarted, [&] {
        auto* busy = window->findChild<Form3*>();
        ASSERT_NE(busy, nullptr);
        EXPECT_TRUE(busy->isVisible());
        EXPECT_EQ(busy->windowTitle(), "Pracuji...");
        // Called from the scan's signal: failures are reported, nothing is thrown through it.
        const auto* headline = busy->findChild<QLabel*>("Label1");
        const auto* cancel = busy->findChild<QAbstractButton*>("cmdCancel");
        ASSERT_NE(headline, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(headline->text(), "Scanuji data");
        EXPECT_EQ(busy->cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(busy->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(cancel->text(), "Zrušit");
        checked = true;
    });
    Start();
    EXPECT_TRUE(checked);
}

TEST_F(ScanRunTest, EmptyFoldersArePrunedUnderTheProgressWindow) {
    place.File("full/song.mp3", "x");
    // hollow and deeper hold no files, so pruning removes both and leaves root, full and song.mp3.
    place.Folder("full/hollow/deeper");
    StartOnStoredRecord();
    ShowWatcher progress(&window->Progress(), "lblText");
    Start();
    EXPECT_EQ(window->CurrentRecord().tree.NodeCount(), 3u); // root, full, song.mp3
    EXPECT_EQ(progress.shown, 1);
    EXPECT_EQ(progress.textWhenShown, "Odstraňují prázdné složky...");
    // The busy window is still up while the pruning runs: the progress window stands above it.
    const auto* busy = window->findChild<Form3*>();
    ASSERT_NE(busy, nullptr);
    ASSERT_NE(busy->windowHandle(), nullptr);
    EXPECT_EQ(progress.ownerWhenShown, busy->windowHandle());
    EXPECT_FALSE(window->Progress().isVisible());
    EXPECT_EQ(Status(), "Scan dokončen...");
}

// The worker reports the pruning, then reads the files' contents under the busy window: the
// progress window over it ends with the last report, or after the worker when it stopped short.
TEST(PruneProgressTest, TheWindowStandsOnlyWhileThePruningRuns) {
    const struct {
        std::vector<double> reports;
        bool upUntilTheWorkerEnds;
    } cases[] = {{{0, 50, 100}, false}, {{0, 40}, true}, {{}, false}};
    for (const auto& c : cases) {
        Form8 progress;
        PruneProgress pruning(progress);
        const PruneProgressCallback report = pruning.Reporter();
        bool shown = false;
        for (const double percent : c.reports) {
            report(percent);
            // Delivering posted events after each report lets the window react before its
            // visibility is read.
            QCoreApplication::sendPostedEvents();
            shown = shown || progress.isVisible();
        }
        EXPECT_EQ(shown, !c.reports.empty());
        EXPECT_EQ(progress.isVisible(), c.upUntilTheWorkerEnds) << c.reports.size();
        // End stands for the worker finishing, and after it the window is hidden in every case.
        pruning.End();
        EXPECT_FALSE(progress.isVisible());
    }
}

TEST_F(ScanRunTest, FilesNotReadForTheirFingerprintsAreCountedThenListed) {
    place.File("a.mp3", "x");
    for (const char* name : {"first.mp3", "second.mp3"}) {
        // The FIFOs match the mp3 filter, so they are listed. They are not regular files, so no
        // fingerprint is computed for them, and opening one for reading would wait for a writer.
        ASSERT_EQ(::mkfifo((place / name).c_str(), 0600), 0); // listed, never read
    }
    StartOnStoredRecord();
    Control<QAbstractButton>("chkFingerprints")->click();
    ContentReport report;
    // When the content report shows, its verdict and lines are read into report and the window is
    // closed.
    WhenShown shown(kContentReport, ReadAndClose(report));
    Start();
    EXPECT_EQ(Status(), "Scan dokončen... Soubory, jejichž otisk obsahu nelze spočítat: 2.");
    EXPECT_EQ(shown.shown, 1);
    EXPECT_EQ(report.verdict, Status());
    // Sorting makes the check independent of the order in which the lines are reported.
    report.lines.sort();
    const QString at = QString::fromStdString(place.Path());
    EXPECT_EQ(report.lines,
              (QStringList{"Nejde o obyčejný soubor, nečte se: " + at + "/first.mp3",
                           "Nejde o obyčejný soubor, nečte se: " + at + "/second.mp3"}));
}

TEST_F(ScanRunTest, RetryThenCancelAtTheReadinessPromptChangesNothing) {
    StartOnStoredRecord();
    const QString summary = Summary();
    // The missing folder is not ready. Retry asks again and Cancel ends the run before
    // ScanStarted.
    Control<QLineEdit>("txtCesta")->setText(QString::fromStdString(place.Path()) + "/missing");
    Control<QAbstractButton>("chkAutoSave")->click();
    Control<QLineEdit>("txtName")->setText("Nový");
    prompt.messageAnswers << QMessageBox::Retry << QMessageBox::Cancel;
    QSignalSpy started(&window->Scanner(), &ScanController::ScanStarted);

    Start();

    ASSERT_EQ(prompt.messages.size(), 2);
    for (const MessageRequest& asked : prompt.messages) {
        EXPECT_EQ(asked.text, "Zařízení není připraveno...");
        EXPECT_EQ(asked.title, "Chyba");
        EXPECT_EQ(asked.icon, QMessageBox::Warning);
        EXPECT_EQ(asked.buttons, QMessageBox::Retry | QMessageBox::Cancel);
    }
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(Status(), "Zařízení není připraveno. Scan přerušen...");
    ExpectStoredRecordUntouched(summary);
    EXPECT_FALSE(window->NewRecordDialog().isVisible()); // hidden, even with auto-save
    EXPECT_FALSE(window->Scanner().ScanAborted());       // read and cleared by the dialog
}

TEST_F(ScanRunTest, ACancelledWalkLeavesTheLoadedRecord) {
    place.File("a.mp3");
    place.File("sub/b.mp3");
    StartOnStoredRecord();
    const QString summary = Summary();
    // Cancel is clicked on the busy window as soon as the walk starts. The connection is kept so
    // it can be removed before the second run.
    const QMetaObject::Connection cancelling =
        QObject::connect(&window->Scanner(), &ScanController::ScanStarted, [&] {
            auto* busy = window->findChild<Form3*>();
            ASSERT_NE(busy, nullptr);
            auto* cancel = busy->findChild<QAbstractButton*>("cmdCancel");
            ASSERT_NE(cancel, nullptr);
            cancel->click();
        });

    Start();

    EXPECT_EQ(Status(), "Scan přerušen...");
    ExpectStoredRecordUntouched(summary);
    EXPECT_FALSE(Find<Form3>("Form3")->isVisible());
    EXPECT_FALSE(window->NewRecordDialog().isVisible());

    // The next run is not cancelled by the last one.
    QObject::disconnect(cancelling);
    window->NewRecordDialog().show();
    Start();
    EXPECT_EQ(Status(), "Scan dokončen...");
    // The second, uncancelled run makes root, a.mp3, sub and sub/b.mp3.
    EXPECT_EQ(window->CurrentRecord().tree.NodeCount(), 4u);
}

TEST_F(ScanRunTest, OneEnterInTheNameStartsOneScan) {
    place.File("a.mp3");
    StartOnStoredRecord();
    QSignalSpy started(&window->Scanner(), &ScanController::ScanStarted);
    auto* name = Control<QLineEdit>("txtName");
    name->setText("Klávesou");
    // One Return must start exactly one scan. After the dialog is shown again, keypad Enter starts
    // the second.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(window->CurrentRecord().items[0].displayText(), "Klávesou");

    window->NewRecordDialog().show();
    QTest::keyClick(name, Qt::Key_Enter);
    EXPECT_EQ(started.count(), 2);
}

TEST_F(ScanRunTest, AutoSaveStoresTheScanUnderTheDialogsName) {
    place.File("a.mp3");
    Form2& dialog = StartOnStoredRecord();
    Control<QLineEdit>("txtName")->setText("Zaloha");
    Control<QAbstractButton>("chkAutoSave")->click();
    // With both boxes ticked, the scan is stored as "Zaloha" with no input, and the dialog stays
    // open.
    Control<QAbstractButton>("chkScanAgain")->click();

    Start();

    EXPECT_TRUE(prompt.inputs.isEmpty()); // the name is not asked for
    EXPECT_TRUE(ReadFile("data/cdlist.idx").starts_with("Hudba\r\n"));
    // The name is searched with CR LF on both sides, so only a whole entry line matches.
    EXPECT_NE(ReadFile("data/cdlist.idx").find("\r\nZaloha\r\n"), std::string::npos);
    auto* records = Find<QComboBox>("cmbCdList");
    EXPECT_EQ(records->count(), 2);
    EXPECT_EQ(records->currentIndex(), 0); // the list was read again and its first record loaded
    EXPECT_TRUE(dialog.isVisible());       // ready for the next medium, with the same name
    EXPECT_EQ(Control<QLineEdit>("txtName")->text(), "Zaloha");
}

TEST_F(ScanRunTest, AutoSaveFollowsACompletedScanOnly) {
    place.File("a.mp3");
    Form2& dialog = StartOnStoredRecord();
    const std::string list = ReadFile("data/cdlist.idx");
    Control<QLineEdit>("txtCesta")->setText(QString::fromStdString(place.Path()) + "/missing");
    Control<QLineEdit>("txtName")->setText("Auto");
    Control<QAbstractButton>("chkAutoSave")->click();
    Control<QAbstractButton>("chkScanAgain")->click();

    // Cancel at the readiness prompt ends the first run, so no automatic save follows and the list
    // is unchanged.
    prompt.messageAnswers.enqueue(QMessageBox::Cancel);
    Start();
    EXPECT_EQ(ReadFile("data/cdlist.idx"), list);
    EXPECT_FALSE(dialog.isVisible());

    dialog.show();
    Control<QLineEdit>("txtCesta")->setText(QString::fromStdString(place.Path()));
    Start();
    EXPECT_NE(ReadFile("data/cdlist.idx").find("\r\nAuto\r\n"), std::string::npos);
    EXPECT_TRUE(dialog.isVisible()); // ready for the next medium

    // The next medium's name is in use now: asked for again, then stored.
    Control<QAbstractButton>("chkScanAgain")->click();
    prompt.inputAnswers << "Auto 2";
    Start();
    ASSERT_EQ(prompt.inputs.size(), 1);
    EXPECT_EQ(prompt.inputs[0].prompt,
              "CD Vámi zadaného jména již existuje. Vložte prosím nové jméno");
    EXPECT_NE(ReadFile("data/cdlist.idx").find("\r\nAuto 2\r\n"), std::string::npos);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ScanRunTest, AnAutoSaveGivenUpLeavesTheScannedRecordAndNoWindowAbove) {
    place.File("a.mp3");
    StartOnStoredRecord();
    const std::string list = ReadFile("data/cdlist.idx");
    Control<QLineEdit>("txtName")->setText("hudba"); // in use, in another letter case
    Control<QAbstractButton>("chkAutoSave")->click();
    // The empty answer gives the automatic save up.
    prompt.inputAnswers << "";

    Start();

    ASSERT_EQ(prompt.inputs.size(), 1);
    EXPECT_EQ(prompt.inputs[0].prompt,
              "CD Vámi zadaného jména již existuje. Vložte prosím nové jméno");
    EXPECT_EQ(prompt.inputs[0].defaultText, "");
    EXPECT_EQ(ReadFile("data/cdlist.idx"), list);
    EXPECT_FALSE(Find<Form3>("Form3")->isVisible());
    EXPECT_FALSE(window->Progress().isVisible());
    EXPECT_TRUE(window->Catalogue().CurrentCd().name.empty());
    // The record in memory keeps the name the scan gave it.
    EXPECT_EQ(window->CurrentRecord().items[0].displayText(), "hudba");

    // "Uložit" offers the scan's name and, the name being in use, asks as the automatic save
    // did.
    prompt.inputAnswers << "hudba"
                        << "Hudba 2";
    window->Actions().mnuSave->trigger();
    ASSERT_EQ(prompt.inputs.size(), 3);
    EXPECT_EQ(prompt.inputs[1].prompt, "Jméno CD: ");
    EXPECT_EQ(prompt.inputs[1].defaultText, "hudba");
    EXPECT_EQ(prompt.inputs[2].prompt,
              "CD Vámi zadaného jména již existuje. Vložte prosím nové jméno");
    EXPECT_NE(ReadFile("data/cdlist.idx").find("\r\nHudba 2\r\n"), std::string::npos);
}

// The name a scan gave the record is the one "Uložit" offers, whatever the dialog holds later.
TEST_F(ScanRunTest, UlozitOffersTheNameTheScanGaveTheRecord) {
    place.File("a.mp3");
    StartOnStoredRecord();
    Control<QLineEdit>("txtName")->setText("Nový");
    Start();
    window->NewRecordDialog().show();
    Control<QLineEdit>("txtName")->setText("Jiný"); // typed for a scan not started
    Control<QAbstractButton>("Command2")->click();  // "Zrušit" unloads the dialog
    // Delivering deferred deletes makes the dialog unloaded by "Zrušit" really gone before the
    // save asks for a name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    prompt.inputAnswers << "";
    window->Actions().mnuSave->trigger();
    ASSERT_EQ(prompt.inputs.size(), 1);
    EXPECT_EQ(prompt.inputs[0].prompt, "Jméno CD: ");
    EXPECT_EQ(prompt.inputs[0].defaultText, "Nový");
    EXPECT_TRUE(prompt.messages.isEmpty());
}

} // namespace
} // namespace kartotex
