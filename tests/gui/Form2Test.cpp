/*
 * Tests the new-record scan dialog through the main window. The tests cover its initial controls
 * and how its switches are read from and written to the Kartotex/Scan settings depending on the
 * SaveScan preference. They also cover the checks Start makes before a scan begins, the drive list
 * and folder chooser, and the filter editing that rewrites schemes.idx in the data folder. The
 * fixture reaches the dialog via NewRecordDialog, which keeps returning the same dialog until it
 * is unloaded and then a newly loaded one. Prompts and message boxes are recorded by the fixture's
 * prompt object, whose queued answers are returned in place of user input.
 */
#include "support/AppFixture.h"

#include "core/scan/Schemes.h"
#include "gui/scan/Form2.h"
#include "gui/scan/ScanController.h"
#include "gui/shared/MainActions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

namespace kartotex {
namespace {

// Fixture whose helpers all look up controls in the current scan dialog. Because every lookup goes
// through Dialog, a dialog cancelled earlier in a test is replaced by a fresh one at the next use.
class Form2Test : public AppFixture {
  protected:
    // Starts the main window lazily; loading the dialog happens inside NewRecordDialog, so calling
    // this alone is enough to load it hidden.
    Form2& Dialog() {
        if (!window) {
            StartWindow();
        }
        return window->NewRecordDialog();
    }
    template <typename T> T* Control(const char* name) { return FindIn<T>(&Dialog(), name); }
    bool Checked(const char* name) { return Control<QCheckBox>(name)->isChecked(); }
    // Texts of the extension list in row order, for whichever filter the combo box currently
    // selects.
    QStringList Entries() {
        QStringList texts;
        for (int row = 0; row < Control<QListWidget>("lstScheme")->count(); ++row) {
            texts << Control<QListWidget>("lstScheme")->item(row)->text();
        }
        return texts;
    }
    // Parses schemes.idx from disk and returns the entries of the filter at the given index. This
    // checks what was written rather than what the list shows.
    std::vector<std::string> StoredEntries(std::size_t filter) {
        return SchemeEntries(ReadSchemes(DataPath("schemes.idx").toStdString()).lines, filter);
    }
    // Gathers every Kartotex/Scan key as "key=value"; comparing the whole list before and after an
    // action exposes any write.
    QStringList ScanSettings() const {
        QStringList keys;
        for (const QString& key : settings.values.keys()) {
            if (key.startsWith("Kartotex/Scan/")) {
                keys << key + "=" + settings.values.value(key);
            }
        }
        return keys;
    }
    void Click(const char* name) { Control<QAbstractButton>(name)->click(); }
};

TEST_F(Form2Test, LoadsHiddenInItsInitialState) {
    Form2& dialog = Dialog();
    EXPECT_FALSE(dialog.isVisible());

    // Option1 (scan a drive) is selected, so the path field and its chooser start disabled while
    // the drive combo is enabled.
    EXPECT_TRUE(Control<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>("Option2")->isChecked());
    EXPECT_TRUE(Control<QComboBox>("drvJednotka")->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>("txtCesta")->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>("txtCesta")->text().isEmpty());
    EXPECT_FALSE(Control<QToolButton>("cmdPathList")->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>("txtName")->text().isEmpty());
    EXPECT_TRUE(Checked("chkInfo") && Checked("chkMp3") && Checked("chkIgnore"));
    EXPECT_FALSE(Checked("chkNotSub") || Checked("chkAutoSave") || Checked("chkScanAgain"));
    EXPECT_FALSE(Checked("chkArchives") || Checked("chkDetails"));
    EXPECT_EQ(Control<QCheckBox>("chkArchives")->text(), "Obsah archivů");
    EXPECT_EQ(Control<QCheckBox>("chkDetails")->text(), "Údaje fotografií a videí");
    // chkScanAgain stays disabled as long as chkAutoSave is unchecked.
    EXPECT_FALSE(Control<QCheckBox>("chkScanAgain")->isEnabled());
    EXPECT_TRUE(Checked("Check2")); // "SaveScan" defaults to "1"
    EXPECT_TRUE(Control<QPushButton>("Command1")->isDefault());
    EXPECT_FALSE(Control<QPushButton>("Command2")->isDefault());

    // Without schemes.idx the built-in filters are written and the first one shown, sorted.
    EXPECT_EQ(ReadFile("schemes.idx"), BuiltInSchemesFile());
    auto* schemes = Control<QComboBox>("cmbSchemeList");
    ASSERT_EQ(schemes->count(), 6);
    EXPECT_EQ(schemes->itemText(0), "Standartní");
    EXPECT_EQ(schemes->itemText(5), "Multimedia (vše)");
    EXPECT_EQ(schemes->currentIndex(), 0);
    EXPECT_EQ(Entries(), (QStringList{"001", "ace", "arj", "exe", "mp3", "rar", "zip"}));
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(Form2Test, NewCommandAndToolbarButtonShowTheOneDialogWithoutBlocking) {
    StartWindow();
    window->Actions().mnuNew->trigger();
    Form2& dialog = window->NewRecordDialog();
    EXPECT_TRUE(dialog.isVisible());
    // The dialog is shown non-modally, so the main window stays usable while it is open.
    EXPECT_FALSE(dialog.isModal());

    Control<QLineEdit>("txtName")->setText("Kept");
    // Hiding instead of closing keeps the dialog loaded, so the second trigger only shows it and
    // the typed name survives.
    dialog.hide();
    window->Actions().recordButtons.newRecord->trigger();
    EXPECT_EQ(&window->NewRecordDialog(), &dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Control<QLineEdit>("txtName")->text(), "Kept"); // shown again, not loaded again
}

// With SaveScan at its default, each switch is read from its Scan key. The key names differ from
// the control names: Comment drives chkInfo.
TEST_F(Form2Test, SwitchesComeFromTheSettingsWhenRemembered) {
    for (const char* key : {"Mp3", "Comment", "Ignore"}) {
        settings.Write("Kartotex", "Scan", key, "0");
    }
    for (const char* key : {"NotSub", "AutoSave", "ScanAgain", "Archives", "Details"}) {
        settings.Write("Kartotex", "Scan", key, "1");
    }
    Dialog();
    EXPECT_FALSE(Checked("chkMp3") || Checked("chkInfo") || Checked("chkIgnore"));
    EXPECT_TRUE(Checked("chkNotSub") && Checked("chkAutoSave") && Checked("chkScanAgain"));
    EXPECT_TRUE(Checked("chkArchives") && Checked("chkDetails"));
    // A stored AutoSave of "1" also enables chkScanAgain at load, matching the state a click on
    // chkAutoSave gives.
    EXPECT_TRUE(Control<QCheckBox>("chkScanAgain")->isEnabled()); // as a click would
    // Request() is built from the loaded switches, so the stored values reach the scan itself.
    EXPECT_TRUE(Dialog().Request().saveAfterScan);
    EXPECT_TRUE(Dialog().Request().options.archives);
    EXPECT_TRUE(Dialog().Request().options.details);
}

TEST_F(Form2Test, WithoutRememberingTheSwitchesKeepTheirInitialStateAndStartStoresNothing) {
    // SaveScan "0" makes the dialog ignore the stored Scan keys at load and write none of them on
    // Start or Cancel.
    settings.Write("Kartotex", "Preference", "SaveScan", "0");
    for (const char* key : {"Mp3", "Comment", "Ignore"}) {
        settings.Write("Kartotex", "Scan", key, "0");
    }
    settings.Write("Kartotex", "Scan", "NotSub", "1");
    Dialog();
    EXPECT_FALSE(Checked("Check2"));
    EXPECT_TRUE(Checked("chkInfo") && Checked("chkMp3") && Checked("chkIgnore"));
    EXPECT_FALSE(Checked("chkNotSub") || Checked("chkAutoSave") || Checked("chkScanAgain"));

    const QStringList before = ScanSettings();
    Click("chkNotSub");
    Click("Option2");
    // The fixture's folder gives Start a usable path, so the scan really begins and the check
    // below is not masked by a refusal.
    Control<QLineEdit>("txtCesta")->setText(folder.path());
    // Counts scans begun by the window's scanner.
    QSignalSpy started(&window->Scanner(), &ScanController::ScanStarted);
    Click("Command1");
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(ScanSettings(), before);
    Click("Command2");
    EXPECT_EQ(ScanSettings(), before);
}

TEST_F(Form2Test, Check2IsStoredAtOnceAndStartAndCancelStoreTheSwitches) {
    Dialog();
    // Toggling Check2 writes SaveScan immediately, without waiting for Start or Cancel.
    Click("Check2");
    EXPECT_EQ(settings.values.value("Kartotex/Preference/SaveScan"), "0");
    Click("Command2"); // cancelled: the unchecked Check2 stays stored, the switches are not
    EXPECT_EQ(settings.values.value("Kartotex/Preference/SaveScan"), "0");
    EXPECT_TRUE(ScanSettings().isEmpty());
    EXPECT_FALSE(Dialog().IsUnloaded()); // a new dialog is loaded on the next use

    // The newly loaded dialog read SaveScan "0", so Check2 starts unchecked and this click stores
    // "1".
    Click("Check2");
    EXPECT_EQ(settings.values.value("Kartotex/Preference/SaveScan"), "1");
    Click("chkNotSub");
    Click("chkMp3");
    Click("Command2");
    // With remembering on, Cancel writes all nine switches, changed or not. NotSub was turned on
    // and Mp3 off; the rest keep their initial values.
    EXPECT_EQ(ScanSettings(), (QStringList{"Kartotex/Scan/AllTags=0", "Kartotex/Scan/Archives=0",
                                           "Kartotex/Scan/AutoSave=0", "Kartotex/Scan/Comment=1",
                                           "Kartotex/Scan/Details=0", "Kartotex/Scan/Ignore=1",
                                           "Kartotex/Scan/Mp3=0", "Kartotex/Scan/NotSub=1",
                                           "Kartotex/Scan/ScanAgain=0"}));
    EXPECT_TRUE(Checked("chkNotSub")); // the next load reads them back

    // The close box stores nothing.
    Click("chkNotSub");
    // The close box stores nothing, so NotSub stays "1" although it was just unchecked.
    Dialog().close();
    EXPECT_EQ(settings.values.value("Kartotex/Scan/NotSub"), "1");

    // Start stores them before it scans.
    Click("chkIgnore");
    Click("Option2");
    Control<QLineEdit>("txtCesta")->setText(folder.path());
    // Start stores the switches before scanning, so Ignore is stored as "0" from the click above.
    Click("Command1");
    EXPECT_EQ(settings.values.value("Kartotex/Scan/Ignore"), "0");
}

TEST_F(Form2Test, TheTagsOfEveryAudioFormatAreAChoiceOfTheMp3Switch) {
    Dialog();
    // chkAllTags is a sub-choice of chkMp3: enabled and honoured only while chkMp3 is checked.
    auto* allTags = Control<QCheckBox>("chkAllTags");
    EXPECT_FALSE(allTags->isChecked());
    EXPECT_TRUE(allTags->isEnabled());
    EXPECT_FALSE(Dialog().Request().options.allTags);
    Click("chkAllTags");
    EXPECT_TRUE(Dialog().Request().options.allTags);
    Click("chkMp3"); // off: no tags at all, whatever the choice below it says
    // Unchecking chkMp3 disables chkAllTags but keeps its check mark, while Request() reports both
    // as off.
    EXPECT_FALSE(allTags->isEnabled());
    EXPECT_TRUE(allTags->isChecked());
    EXPECT_FALSE(Dialog().Request().options.mp3 || Dialog().Request().options.allTags);
    Click("chkMp3");
    Click("Command2");
    // Cancel stores AllTags from its check box, "1", now that chkMp3 is back on.
    EXPECT_EQ(settings.values.value("Kartotex/Scan/AllTags"), "1");
    EXPECT_TRUE(Checked("chkAllTags")); // read back on the next load
}

TEST_F(Form2Test, AutoSaveEnablesScanAgainWithoutChangingIt) {
    Dialog();
    auto* again = Control<QCheckBox>("chkScanAgain");
    Click("chkAutoSave");
    EXPECT_TRUE(again->isEnabled());
    Click("chkScanAgain");
    EXPECT_TRUE(again->isChecked());
    // Turning AutoSave off disables chkScanAgain but leaves it checked.
    Click("chkAutoSave");
    EXPECT_FALSE(again->isEnabled());
    EXPECT_TRUE(again->isChecked());
}

TEST_F(Form2Test, PlaceOptionsEnableTheirControls) {
    Dialog();
    Click("Option2");
    EXPECT_FALSE(Control<QComboBox>("drvJednotka")->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>("txtCesta")->isEnabled());
    EXPECT_TRUE(Control<QToolButton>("cmdPathList")->isEnabled());
    Control<QLineEdit>("txtCesta")->setText("/data/hudba");
    EXPECT_EQ(Dialog().Request().place, "/data/hudba");
    // A folder scan has no volume root; only the typed path goes into the request.
    EXPECT_TRUE(Dialog().Request().volumeRoot.isEmpty());

    Click("Option1");
    EXPECT_TRUE(Control<QComboBox>("drvJednotka")->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>("txtCesta")->isEnabled());
    // Drive mode uses the selected volume, index 0 here; place is its root with a trailing slash.
    EXPECT_EQ(Dialog().Request().volumeRoot, "/media/test/CD");
    EXPECT_EQ(Dialog().Request().place, "/media/test/CD/");
}

TEST_F(Form2Test, DriveListKeepsTheChosenVolumeWhileMediaComeAndGo) {
    // The combo lists the fixture's volumes as "root [label]", or the bare root when there is no
    // label.
    auto* drives = Control<QComboBox>("drvJednotka");
    QStringList texts;
    for (int i = 0; i < drives->count(); ++i) {
        texts << drives->itemText(i);
    }
    EXPECT_EQ(texts,
              (QStringList{"/media/test/CD [Hudba]", "/media/test/USB", "/srv/archiv [Archiv]"}));
    EXPECT_EQ(drives->currentIndex(), 0);

    drives->setCurrentIndex(1);
    volumes.erase(volumes.begin()); // the CD is taken out while the dialog waits
    volumes.push_back({"/media/test/DVD", "Filmy", true});
    // Showing the dialog again rebuilds the list from the current volumes and keeps the chosen one
    // by its root. USB stays selected although its index moved from 1 to 0.
    Dialog().show();
    EXPECT_EQ(drives->count(), 3);
    EXPECT_EQ(drives->itemText(2), "/media/test/DVD [Filmy]");
    EXPECT_EQ(Dialog().Request().volumeRoot, "/media/test/USB");

    Dialog().hide();
    volumes.erase(volumes.begin()); // and now the chosen one
    Dialog().show();
    // Once the chosen volume is gone, the selection falls to the first remaining entry, here
    // /srv/archiv.
    EXPECT_EQ(Dialog().Request().volumeRoot, "/srv/archiv");
}

TEST_F(Form2Test, StartRefusesInOrderAndChangesNothing) {
    // Name returned by the input prompt when Command3 creates a new, empty filter.
    prompt.inputAnswers.enqueue("Prázdné");
    Dialog();
    Click("Command3");
    auto* schemes = Control<QComboBox>("cmbSchemeList");
    schemes->setCurrentIndex(6); // the new filter, which has no entries
    ASSERT_TRUE(Entries().isEmpty());
    Click("Option2"); // and no path either
    QSignalSpy started(&window->Scanner(), &ScanController::ScanStarted);

    // Start checks in order: filter entries, path, then a name when AutoSave is on. Each click
    // fixes the previous problem, reaches the next check and records one message.
    Click("Command1");
    schemes->setCurrentIndex(0);
    Click("Command1");
    Control<QLineEdit>("txtCesta")->setText(folder.path());
    Click("chkAutoSave");
    Click("Command1");

    ASSERT_EQ(prompt.messages.size(), 3);
    EXPECT_EQ(prompt.messages[0].text, "Vyberte schéma přípon..");
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(prompt.messages[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(prompt.messages[1].text, "Definujte cestu pro scan");
    EXPECT_EQ(prompt.messages[1].title, "Chyba");
    EXPECT_EQ(prompt.messages[1].icon, QMessageBox::NoIcon);
    EXPECT_EQ(prompt.messages[2].text, "V případě, že si přejete automaticky uložit nový záznam, "
                                       "musíte definovat předem jeho jméno");
    EXPECT_EQ(prompt.messages[2].title, "Upozornění");
    EXPECT_EQ(prompt.messages[2].icon, QMessageBox::Information);
    // No scan begins, and no switches are stored even with remembering on, because the refusals
    // come before the store.
    EXPECT_EQ(started.count(), 0);
    EXPECT_TRUE(ScanSettings().isEmpty());
}

TEST_F(Form2Test, FolderChooserFillsThePathAndCancellingEmptiesIt) {
    prompt.folderAnswers.enqueue("/srv/hudba");
    Dialog();
    Click("Option2");
    Click("cmdPathList");
    EXPECT_EQ(Control<QLineEdit>("txtCesta")->text(), "/srv/hudba");
    Control<QLineEdit>("txtCesta")->setText("/typed/before");
    // No answer is queued for this second chooser; unlike the options dialog, the typed path is
    // cleared rather than kept.
    Click("cmdPathList"); // cancelled
    EXPECT_TRUE(Control<QLineEdit>("txtCesta")->text().isEmpty());
    EXPECT_EQ(prompt.folderPrompts,
              QStringList(2, QStringLiteral("Vyberte složku určenou pro scan")));
}

TEST_F(Form2Test, FilterOperationsRewriteSchemesIdx) {
    Dialog();
    auto* schemes = Control<QComboBox>("cmbSchemeList");

    // A new filter goes last; the first filter is selected afterwards, not the new one.
    prompt.inputAnswers.enqueue("Moje");
    Click("Command3");
    ASSERT_EQ(prompt.inputs.size(), 1);
    EXPECT_EQ(prompt.inputs[0].prompt, "Jméno pro nové schéma: ");
    EXPECT_EQ(prompt.inputs[0].title, "Nové schéma");
    ASSERT_EQ(schemes->count(), 7);
    EXPECT_EQ(schemes->itemText(6), "Moje");
    EXPECT_EQ(schemes->currentIndex(), 0);
    // The new filter is appended to the file as a "#Moje" header line after the last built-in
    // entry, with CRLF line ends.
    EXPECT_TRUE(ReadFile("schemes.idx").ends_with("s3m\r\nwma\r\n#Moje\r\n"));
    // No answer is queued, so the prompt gives an empty name and no filter is added.
    Click("Command3"); // an empty answer changes nothing
    EXPECT_EQ(schemes->count(), 7);

    // Adding an entry shown already, in another case, is refused.
    const std::string before = ReadFile("schemes.idx");
    // The duplicate check ignores case: "MP3" matches the "mp3" already shown for filter 0, and
    // the file is left byte for byte as it was.
    prompt.inputAnswers.enqueue("MP3");
    Control<QAction>("AddExe")->trigger();
    EXPECT_EQ(prompt.inputs.last().prompt, "Zadejte příponu");
    EXPECT_EQ(prompt.inputs.last().title, "Přidat...");
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Tato přípona již v seznamu existuje");
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(ReadFile("schemes.idx"), before);

    prompt.inputAnswers.enqueue("ogg");
    Control<QAction>("AddExe")->trigger();
    EXPECT_TRUE(Entries().contains("ogg"));
    // A new entry is written as the first line of the selected filter in the file.
    EXPECT_EQ(StoredEntries(0).front(), "ogg"); // the filter's first line

    // Deleting an entry of "Archívy" leaves the other filters' entries alone.
    schemes->setCurrentIndex(2);
    auto* list = Control<QListWidget>("lstScheme");
    list->setCurrentItem(list->findItems("exe", Qt::MatchExactly).value(0));
    Control<QAction>("DeleteExe")->trigger();
    EXPECT_FALSE(Entries().contains("exe"));
    EXPECT_EQ(Entries().size(), 5);
    for (const std::size_t other : {0u, 3u, 4u, 5u}) {
        const std::vector<std::string> entries = StoredEntries(other);
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "exe"), 1) << other;
    }
    list->clearSelection();
    Control<QAction>("DeleteExe")->trigger(); // nothing selected: nothing deleted
    EXPECT_EQ(Entries().size(), 5);

    // Deleting a filter asks first; No keeps it.
    prompt.messageAnswers.enqueue(QMessageBox::No);
    // Command4 deletes the current filter only after a Yes to its question.
    Click("Command4");
    EXPECT_EQ(schemes->count(), 7);
    EXPECT_EQ(prompt.messages.last().text, "Opravdu smazat?");
    EXPECT_EQ(prompt.messages.last().title, "Smazat...");
    EXPECT_EQ(prompt.messages.last().icon, QMessageBox::Question);
    EXPECT_EQ(prompt.messages.last().buttons, QMessageBox::Yes | QMessageBox::No);
    schemes->setCurrentIndex(2);
    prompt.messageAnswers.enqueue(QMessageBox::Yes);
    Click("Command4");
    ASSERT_EQ(schemes->count(), 6);
    // Filters after the deleted one shift down by one and filter 0 is selected again, so
    // StoredEntries(2) now reads the shifted filter.
    EXPECT_EQ(schemes->itemText(2), "Multimedia (hudba)");
    EXPECT_EQ(schemes->currentIndex(), 0);
    EXPECT_EQ(StoredEntries(2).size(), 9u);
}

TEST_F(Form2Test, AnUnreadableFilterFileIsReportedAndClosesTheDialog) {
    // A folder at the file's path makes schemes.idx unreadable.
    QDir().mkpath(DataPath("schemes.idx")); // a folder where the file should be
    StartWindow();
    window->Actions().mnuNew->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Chyba progrmu... ( 75)");
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Critical);
    const QList<Form2*> dialogs = window->findChildren<Form2*>();
    ASSERT_EQ(dialogs.size(), 1);
    // The failed load marks the dialog unloaded and hidden. The next deferred delete then removes
    // it from the window.
    EXPECT_TRUE(dialogs[0]->IsUnloaded());
    EXPECT_FALSE(dialogs[0]->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->findChildren<Form2*>().isEmpty());
}

} // namespace
} // namespace kartotex
