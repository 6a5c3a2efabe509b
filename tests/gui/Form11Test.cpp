// The new-record wizard: its pages and buttons, its refusals, the summary, real scans with every
// choice of its pages, and the save of the record it leaves.

#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "core/scan/ScanTestFolder.h"
#include "gui/scan/Form11.h"
#include "gui/scan/Form2.h"
#include "gui/scan/ScanController.h"
#include "gui/shared/MainActions.h"
#include "gui/store/CatalogueController.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kartotex {
namespace {

// Drives the new-record wizard through its own buttons. "place" is a scratch folder for real
// scans. The wizard is held in a QPointer, so a test can see it become null once deferred deletion
// has run.
class Form11Test : public AppFixture {
  protected:
    scantest::ScanTestFolder place;

    // Starts the main window only the first time, so one window can open the wizard again and
    // again. Throws if no Form11 child appears after the wizard action.
    Form11& Open() {
        if (!window) {
            StartWindow();
        }
        window->Actions().mnuWizard->trigger();
        wizard = window->findChild<Form11*>();
        if (wizard.isNull()) {
            throw std::runtime_error("no wizard");
        }
        return *wizard;
    }
    template <typename T> T* Control(const char* name) { return FindIn<T>(wizard.data(), name); }
    void Click(const char* name) { Control<QAbstractButton>(name)->click(); }
    // The same button reads "Další >", "Start" on step 7 and "Konec" on step 9.
    void Next() { Click("cmdDalsi"); }
    // Presses "Další" until `step` shows; fails when a page refuses.
    void GoTo(int step) {
        // Each press must advance exactly one step; a refusal leaves the step unchanged and throws
        // instead of looping forever. A target at or below the current step does nothing, so this
        // only goes forward.
        while (wizard->WizardStep() < step) {
            const int before = wizard->WizardStep();
            Next();
            if (wizard->WizardStep() != before + 1) {
                throw std::runtime_error("the wizard stayed on step " + std::to_string(before));
            }
        }
    }
    QStringList Entries(QListWidget* list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row) {
            texts << list->item(row)->text();
        }
        return texts;
    }
    // Looks through Page0 to Page8 and returns the visible one, or -1 if none is visible. Step n
    // shows page n−1, e.g. step 7 shows Page6. Finding two visible pages records a failure.
    int VisiblePage() {
        int shown = -1;
        for (int page = 0; page < 9; ++page) {
            if (FindIn<QWidget>(wizard.data(), QString("Page%1").arg(page).toLatin1())
                    ->isVisible()) {
                EXPECT_EQ(shown, -1) << "two pages shown";
                shown = page;
            }
        }
        return shown;
    }
    QString Summary() { return Control<QPlainTextEdit>("txtSouhrn")->toPlainText(); }
    // Chooses the folder `place` on step 3, goes on to the summary and presses "Start".
    void ScanThePlace() {
        Click("optFolder");
        Control<QLineEdit>("txtCesta")->setText(QString::fromStdString(place.Path()));
        GoTo(7);
        Next();
    }
    // Presses "Konec" and lets the wizard go.
    void End() {
        // On step 9 Next is "Konec". Sending the posted DeferredDelete events destroys the wizard
        // now, so the next Open finds a new one.
        Next();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The names of the items of the record in memory below its root, sorted.
    QStringList KeptItems() {
        // Row 0 is the root, so it starts at 1. Deleted rows are skipped, and sorting makes the
        // result independent of scan order.
        const ItemTable& items = window->CurrentRecord().items;
        QStringList names;
        for (std::size_t row = 1; row < items.ItemCount(); ++row) {
            if (!items[row].isDeleted()) {
                names << QString::fromStdString(std::string(items[row].displayText()));
            }
        }
        names.sort();
        return names;
    }
    std::string RootComment() { return std::string(window->CurrentRecord().items[0].comment()); }

    QPointer<Form11> wizard;
};

TEST_F(Form11Test, OpensOnItsFirstPage) {
    Form11& opened = Open();
    wizard->show();
    EXPECT_TRUE(opened.isVisible());
    EXPECT_FALSE(opened.isModal());
    EXPECT_EQ(opened.windowTitle(), "Průvodce vytvořením nového záznamu");
    // The wizard offers no close, minimise or maximise button; it is left only through its own
    // buttons.
    EXPECT_FALSE(opened.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(opened.WizardStep(), 1);
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_EQ(Control<QPushButton>("cmdZpet")->text(), "< Z&pět");
    EXPECT_FALSE(Control<QPushButton>("cmdZpet")->isEnabled());
    EXPECT_EQ(Control<QPushButton>("cmdDalsi")->text(), "&Další >");
    EXPECT_TRUE(Control<QPushButton>("cmdDalsi")->isEnabled());
    EXPECT_EQ(Control<QPushButton>("cmdStorno")->text(), "&Zrušit");
    EXPECT_EQ(Control<QPushButton>("cmdStorno")->toolTip(), "Ukončí průvodce");

    EXPECT_EQ(Control<QLineEdit>("txtName")->text(), "Nový záznam");
    EXPECT_TRUE(Control<QRadioButton>("optDisk")->isChecked());
    EXPECT_TRUE(Control<QComboBox>("Drive1")->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>("txtCesta")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("cmdNalistuj")->isEnabled());
    for (const char* box : {"Check1", "Check2", "Check3", "Check4"}) {
        EXPECT_FALSE(Control<QCheckBox>(box)->isChecked()) << box;
    }
    // The filters of schemes.idx, the first one's entries in file order.
    EXPECT_EQ(Control<QComboBox>("cmbSchemeList")->count(), 6);
    // The filter list shows the entries of the first filter in schemes.idx.
    EXPECT_EQ(Entries(Control<QListWidget>("lstScheme")),
              (QStringList{"mp3", "exe", "rar", "zip", "arj", "ace", "001"}));

    // The toolbar button shows the same wizard.
    window->Actions().optionButtons.wizard->trigger();
    // Triggering the toolbar action while the wizard is open must not create a second wizard.
    EXPECT_EQ(window->findChildren<Form11*>().size(), 1);
}

TEST_F(Form11Test, StepsForwardAndBackWithTheirCaptions) {
    Open();
    Next();
    EXPECT_EQ(wizard->WizardStep(), 2);
    EXPECT_EQ(VisiblePage(), 1);
    EXPECT_EQ(Control<QPushButton>("cmdDalsi")->text(), "Další >");
    EXPECT_TRUE(Control<QPushButton>("cmdZpet")->isEnabled());
    auto* name = Control<QLineEdit>("txtName");
    // On step 2 the name is selected from its second character to the end.
    EXPECT_EQ(name->selectionStart(), 1);
    EXPECT_EQ(name->selectedText(), "ový záznam");

    Click("cmdZpet");
    EXPECT_EQ(wizard->WizardStep(), 1);
    EXPECT_FALSE(Control<QPushButton>("cmdZpet")->isEnabled());

    // On step 7 (Page6) the forward button becomes "Start"; going back restores "Další >".
    GoTo(7);
    EXPECT_EQ(VisiblePage(), 6);
    EXPECT_EQ(Control<QPushButton>("cmdDalsi")->text(), "Start");
    Click("cmdZpet");
    EXPECT_EQ(wizard->WizardStep(), 6);
    EXPECT_EQ(Control<QPushButton>("cmdDalsi")->text(), "Další >");
}

TEST_F(Form11Test, StepThreeRefusesAFolderWithoutAPathAndTheChooserCancelKeepsIt) {
    Open();
    GoTo(3);
    Click("optFolder");
    EXPECT_FALSE(Control<QComboBox>("Drive1")->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>("txtCesta")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>("cmdNalistuj")->isEnabled());
    // A folder with an empty path is refused: the wizard stays on step 3 and shows exactly one
    // error with an OK button.
    Next();
    EXPECT_EQ(wizard->WizardStep(), 3);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text,
              "Určete prosím cíl vyhledávání. Buď vyberte celý disk, nebo určete složku");
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(prompt.messages[0].buttons, QMessageBox::Ok);

    // Two queued folder answers: a path, then an empty answer that stands for a cancelled chooser.
    prompt.folderAnswers << "/srv/archiv/hudba"
                         << "";
    Click("cmdNalistuj");
    ASSERT_EQ(prompt.folderPrompts.size(), 1);
    EXPECT_EQ(prompt.folderPrompts[0], "Nalistujte prosím složku, která se bude prohledávat");
    EXPECT_EQ(Control<QLineEdit>("txtCesta")->text(), "/srv/archiv/hudba");
    Click("cmdNalistuj"); // cancelled
    EXPECT_EQ(Control<QLineEdit>("txtCesta")->text(), "/srv/archiv/hudba");
    Next();
    EXPECT_EQ(wizard->WizardStep(), 4);
    // The count is still 1, so the filled path passed without a new refusal.
    EXPECT_EQ(prompt.messages.size(), 1);

    // With the whole disk chosen an empty path does not matter.
    Click("cmdZpet");
    Control<QLineEdit>("txtCesta")->clear();
    Click("optDisk");
    Next();
    EXPECT_EQ(wizard->WizardStep(), 4);
}

TEST_F(Form11Test, StepFourRefusesAFilterWithoutEntries) {
    // Each "#" line starts a filter and the lines after it are its entries. The first filter here
    // has no entries.
    WriteFile("schemes.idx", "#Prazdny\r\n#Texty\r\ntxt\r\ndoc\r\n");
    Open();
    GoTo(4);
    EXPECT_TRUE(Entries(Control<QListWidget>("lstScheme")).isEmpty());
    Next();
    EXPECT_EQ(wizard->WizardStep(), 4);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Musíte vybrat filtr, podle kterého se bude řídit scan");
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::NoIcon);

    Control<QComboBox>("cmbSchemeList")->setCurrentIndex(1);
    // Choosing the second filter fills the list with its entries, and step 4 then lets the wizard
    // go on.
    EXPECT_EQ(Entries(Control<QListWidget>("lstScheme")), (QStringList{"txt", "doc"}));
    Next();
    EXPECT_EQ(wizard->WizardStep(), 5);
}

TEST_F(Form11Test, TheScanTakesEveryChoiceOfThePages) {
    // The first filter keeps only txt; the second keeps txt and doc, so b.doc shows which filter
    // was used.
    WriteFile("schemes.idx", "#Texty\r\ntxt\r\n#Dokumenty\r\ntxt\r\ndoc\r\n");
    place.File("a.txt", "12345");
    place.File("b.doc");
    place.File("sub/c.txt");
    place.Folder("sub/prazdna");
    // The line the root comment starts with when scan information is written into it.
    const std::string title = "        +++ Kořen stromu +++\r\n";
    const struct {
        const char* what;
        std::function<void()> choose;
        std::function<void()> check;
    } cases[] = {
        {"the first choices", [] {},
         [&] {
             EXPECT_EQ(window->CurrentRecord().items[0].displayText(), "Nový záznam");
             // With no scan information chosen, the root comment is "-". b.doc is dropped by the
             // first filter, and the empty folder is kept.
             EXPECT_EQ(RootComment(), "-");
             EXPECT_EQ(KeptItems(), (QStringList{"a.txt", "c.txt", "prazdna", "sub"}));
         }},
        {"name", [&] { Control<QLineEdit>("txtName")->setText("Kazeta 7"); },
         [&] { EXPECT_EQ(window->CurrentRecord().items[0].displayText(), "Kazeta 7"); }},
        {"no name", [&] { Control<QLineEdit>("txtName")->clear(); },
         [&] { EXPECT_EQ(window->CurrentRecord().items[0].displayText(), place.Path()); }},
        {"second filter", [&] { Control<QComboBox>("cmbSchemeList")->setCurrentIndex(1); },
         [&] {
             EXPECT_EQ(KeptItems(), (QStringList{"a.txt", "b.doc", "c.txt", "prazdna", "sub"}));
         }},
        {"empty folders ignored", [&] { Click("Check1"); },
         [&] {
             // Check1 drops the empty folder "prazdna".
             EXPECT_EQ(KeptItems(), (QStringList{"a.txt", "c.txt", "sub"}));
         }},
        {"no sub-folders", [&] { Click("Check3"); },
         [&] {
             // Check3 keeps "sub" as an entry but scans nothing below it, so c.txt and prazdna are
             // gone.
             EXPECT_EQ(KeptItems(), (QStringList{"a.txt", "sub"}));
         }},
        {"scan information without tags", [&] { Click("Check4"); },
         [&] {
             EXPECT_TRUE(RootComment().starts_with(title)) << RootComment();
             // Check4 alone writes the scan information, including a line saying no mp3
             // information was kept.
             EXPECT_NE(RootComment().find("*Bez mp3 informací\r\n"), std::string::npos);
         }},
        {"scan information with tags",
         [&] {
             Click("Check4");
             Click("Check2");
         },
         [&] {
             EXPECT_TRUE(RootComment().starts_with(title)) << RootComment();
             EXPECT_EQ(RootComment().find("*Bez mp3 informací"), std::string::npos);
             // With Check2 also on, neither the "no mp3" line nor the tags line appears.
             EXPECT_EQ(RootComment().find("*Značky"), std::string::npos);
         }},
        {"scan information with the tags of every audio format",
         [&] {
             Click("Check4");
             // chkAllTags is enabled only once Check2 is checked; only then does the all-formats
             // line appear.
             EXPECT_FALSE(Control<QCheckBox>("chkAllTags")->isEnabled()); // only with Check2
             Click("Check2");
             Click("chkAllTags");
         },
         [&] {
             EXPECT_NE(RootComment().find("*Značky všech zvukových formátů\r\n"),
                       std::string::npos);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case opens a fresh wizard, since End destroyed the last one, so no choice carries
        // over from an earlier case.
        Open();
        c.choose();
        ScanThePlace();
        ASSERT_EQ(wizard->WizardStep(), 9);
        c.check();
        // The scan fills the record in memory only; no catalogue entry is current until it is
        // saved.
        EXPECT_TRUE(window->Catalogue().CurrentCd().name.empty()); // not saved
        End();
    }
    // No case asked a question or an input.
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_TRUE(prompt.inputs.isEmpty());
}

TEST_F(Form11Test, TheSummaryListsTheChoicesAndFollowsAChange) {
    Open();
    Control<QLineEdit>("txtName")->clear();
    Control<QComboBox>("cmbSchemeList")->setCurrentIndex(2); // Archívy
    Click("Check1");
    Click("Check3");
    Click("chkArchives");
    Click("chkDetails");
    GoTo(7);
    // An empty name shows as "Nebylo definováno". The whole disk shows as the drive's text. The
    // filter lists its entries, each followed by "; ". Each chosen option adds one line.
    EXPECT_EQ(Summary(), "Jméno\nNebylo definováno\n\n"
                         "Místo prohledávání: \n/media/test/CD [Hudba]\n\n"
                         "Filtr:\nexe; rar; zip; arj; ace; 001; \n\n"
                         "Prázdné adresáře budou ignorovány\n"
                         "Podadresáře se nebudou prohledávat\n"
                         "Do záznamu bude zapsán obsah archivů\n"
                         "Informace o mp3 skladbách se nebudou ukládat\n"
                         "Údaje fotografií, videí a zvuků budou zapsány\n");
    EXPECT_TRUE(Control<QPlainTextEdit>("txtSouhrn")->isReadOnly());

    // Two steps back is step 5 (Check1, Check2) and one forward is step 6 (Check3, Check4,
    // archives, details). The summary is rebuilt from the current state, not appended to.
    Click("cmdZpet");
    Click("cmdZpet");
    Click("Check2");
    Click("Check1");
    Next();
    Click("Check4");
    Click("Check3");
    Click("chkArchives");
    Click("chkDetails");
    Next();
    EXPECT_EQ(Summary(), "Jméno\nNebylo definováno\n\n"
                         "Místo prohledávání: \n/media/test/CD [Hudba]\n\n"
                         "Filtr:\nexe; rar; zip; arj; ace; 001; \n\n"
                         "Informace o mp3 budou ukládány\n"
                         "Do komentáře bude přidán výpis nastavení");

    // Back to step 3 to choose a folder, then to step 2 for the name; the summary then shows the
    // name and the folder path instead of the disk.
    while (wizard->WizardStep() > 3) {
        Click("cmdZpet");
    }
    Click("optFolder");
    Control<QLineEdit>("txtCesta")->setText("/srv/archiv/hudba");
    Click("cmdZpet");
    Control<QLineEdit>("txtName")->setText("Archiv");
    GoTo(7);
    EXPECT_TRUE(
        Summary().startsWith("Jméno\nArchiv\n\nMísto prohledávání: \n/srv/archiv/hudba\n\n"));
}

TEST_F(Form11Test, ARealScanRunsFromStartToKonecAndLeavesTheRecordUnsaved) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    // A saved record "Hudba" is written, so a record is already loaded when the wizard starts.
    catalogue.WriteTo(DataHomePath());
    WriteFile("schemes.idx", "#Hudba\r\nmp3\r\n#Texty\r\ntxt\r\ndoc\r\n");
    place.File("zprava.txt", "12345");
    // A jpg that the "Texty" filter (txt, doc) leaves out.
    place.File("obal.jpg", "skipped by the filter");
    place.File("texty/smlouva.doc", "123");
    place.Folder("prazdna");
    StartWindow();
    // The new-record dialog is created and changed before the wizard opens; after "Konec" it must
    // be unloaded and later made afresh.
    QPointer<Form2> dialog = &window->NewRecordDialog();
    FindIn<QLineEdit>(dialog.data(), "txtName")->setText("Stará");
    Open();
    Control<QLineEdit>("txtName")->setText("Dokumenty 2026");
    GoTo(3);
    Click("optFolder");
    Control<QLineEdit>("txtCesta")->setText(QString::fromStdString(place.Path()));
    Next();
    // Index 1 is the "Texty" filter from the schemes.idx written above.
    Control<QComboBox>("cmbSchemeList")->setCurrentIndex(1);
    Next();
    Click("Check1"); // ignore empty folders
    Next();
    Click("Check4"); // scan information into the root comment
    Next();
    ASSERT_EQ(wizard->WizardStep(), 7);
    EXPECT_TRUE(Summary().contains("Filtr:\ntxt; doc; \n\n")) << Summary().toStdString();
    QSignalSpy started(&window->Scanner(), &ScanController::ScanStarted);
    bool buttonsOffDuringScan = false;
    // Checks at the moment the scan starts that the wizard is on step 8 with all three buttons
    // disabled, so nothing can be pressed mid-scan.
    QObject::connect(&window->Scanner(), &ScanController::ScanStarted, [&] {
        buttonsOffDuringScan = wizard->WizardStep() == 8 &&
                               !Control<QPushButton>("cmdZpet")->isEnabled() &&
                               !Control<QPushButton>("cmdDalsi")->isEnabled() &&
                               !Control<QPushButton>("cmdStorno")->isEnabled();
    });

    Next(); // Start

    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(buttonsOffDuringScan);
    EXPECT_EQ(wizard->WizardStep(), 9);
    EXPECT_EQ(VisiblePage(), 8);
    EXPECT_EQ(Control<QPushButton>("cmdDalsi")->text(), "Konec");
    EXPECT_TRUE(Control<QPushButton>("cmdDalsi")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("cmdZpet")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("cmdStorno")->isEnabled());
    EXPECT_EQ(Control<QLabel>("lblBlahoprani")->text(), "Blahopřeji!");

    const Record& record = window->CurrentRecord();
    // prazdna was dropped by Check1 and obal.jpg by the filter, leaving four nodes.
    EXPECT_EQ(record.tree.NodeCount(), 4u); // root, zprava.txt, texty, texty/smlouva.doc
    EXPECT_EQ(record.items[0].displayText(), "Dokumenty 2026");
    EXPECT_EQ(std::string(record.items[0].location()), place.Path());
    // The root comment lists the filter alphabetically; the summary listed it in file order.
    EXPECT_NE(record.items[0].comment().find("Schéma:\r\ndoc; txt; \r\n"), std::string::npos)
        << record.items[0].comment();
    EXPECT_TRUE(window->Catalogue().CurrentCd().name.empty()); // not saved
    EXPECT_TRUE(prompt.messages.isEmpty());

    // Konec unloads both the wizard and the dialog; the deferred deletion then destroys both,
    // which nulls both QPointers.
    Next(); // Konec
    EXPECT_TRUE(wizard->IsUnloaded());
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(dialog->IsUnloaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wizard.isNull());
    EXPECT_TRUE(dialog.isNull());
    // The next "Nový" loads the dialog afresh.
    EXPECT_EQ(FindIn<QLineEdit>(&window->NewRecordDialog(), "txtName")->text(), "");
}

TEST_F(Form11Test, AScanGivenUpAtTheReadinessPromptStillEndsOnTheLastPage) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    catalogue.WriteTo(DataHomePath());
    Open();
    GoTo(3);
    Click("optFolder");
    // A subfolder that does not exist, so Start meets the "not ready" question.
    Control<QLineEdit>("txtCesta")->setText(QString::fromStdString(place.Path()) + "/chybi");
    GoTo(7);
    prompt.messageAnswers << QMessageBox::Cancel;
    Next();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Zařízení není připraveno...");
    // Answering Cancel still ends on step 9 with "Konec". The loaded record stays current, and the
    // scan does not count as aborted.
    EXPECT_EQ(wizard->WizardStep(), 9);
    EXPECT_EQ(Control<QPushButton>("cmdDalsi")->text(), "Konec");
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Hudba"); // the loaded record stays
    EXPECT_FALSE(window->Scanner().ScanAborted());
}

TEST_F(Form11Test, ZrusitAndEscapeEndTheWizardWithoutScanningWhileTheyCan) {
    // Both ways of leaving on step 7 are tried with no choice changed, so no answer is queued.
    // Each must unload the wizard and the dialog without starting a scan.
    for (const auto& leave : std::vector<std::function<void()>>{
             [&] { Click("cmdStorno"); },
             [&] { QTest::keyClick(wizard.data(), Qt::Key_Escape); }}) {
        Open();
        const QPointer<Form2> dialog = &window->NewRecordDialog();
        GoTo(7);
        QSignalSpy started(&window->Scanner(), &ScanController::ScanStarted);
        leave();
        EXPECT_TRUE(wizard->IsUnloaded());
        EXPECT_TRUE(dialog->IsUnloaded());
        EXPECT_EQ(started.count(), 0);
        // Destroys the old wizard before the next Open, so findChild cannot return it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // On the last page only "Konec" ends it.
    place.File("a.txt");
    Open();
    GoTo(3);
    Click("optFolder");
    Control<QLineEdit>("txtCesta")->setText(QString::fromStdString(place.Path()));
    GoTo(7);
    Next(); // Start
    ASSERT_EQ(wizard->WizardStep(), 9);
    // Once the scan has finished, Escape does nothing; only "Konec" ends the wizard.
    QTest::keyClick(wizard.data(), Qt::Key_Escape);
    EXPECT_FALSE(wizard->IsUnloaded());
}

TEST_F(Form11Test, TabGoesDownEachPageFromItsFirstControlThenAlongTheButtons) {
    const struct {
        int step;
        QStringList order; // from the control the page starts on, round to it again
    } cases[] = {
        {2, {"txtName", "cmdZpet", "cmdDalsi", "cmdStorno"}},
        {4, {"cmbSchemeList", "lstScheme", "cmdZpet", "cmdDalsi", "cmdStorno"}},
        {5, {"Check2", "Check1", "cmdZpet", "cmdDalsi", "cmdStorno"}},
        {6,
         {"Check4", "Check3", "chkArchives", "chkDetails", "chkFingerprints", "cmdZpet", "cmdDalsi",
          "cmdStorno"}},
        {7, {"cmdDalsi", "cmdStorno", "txtSouhrn", "cmdZpet"}},
    };
    Open();
    // Key clicks go to the focus widget, so the wizard must be the active window before Tab is
    // pressed.
    wizard->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == wizard; }));
    for (const auto& [step, order] : cases) {
        SCOPED_TRACE(step);
        GoTo(step);
        QStringList visited;
        // Records the focus, then presses Tab, once per control; after a full round the focus must
        // be back on the page's first control.
        for (int press = 0; press < order.size(); ++press) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(visited, order);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), order.first());
    }
}

// Checks on every page from 1 to 7 that visible buttons don't share an access key.
TEST_F(Form11Test, NoTwoButtonsOfAPageShareAnAccessKey) {
    Open();
    for (int step = 1; step <= 7; ++step) {
        GoTo(step);
        QStringList keys;
        for (const QAbstractButton* button : wizard->findChildren<QAbstractButton*>()) {
            // mnemonic reads the Alt key that "&" marks in the text. Hidden pages' buttons are
            // skipped, since every page lives in the same wizard.
            const QString key = QKeySequence::mnemonic(button->text()).toString();
            if (button->isVisible() && !key.isEmpty()) {
                EXPECT_FALSE(keys.contains(key)) << step << " " << key.toStdString();
                keys << key;
            }
        }
    }
}

TEST_F(Form11Test, ZrusitPastTheFirstPageAsksBeforeThrowingTheChoicesAway) {
    Open();
    // Nothing chosen yet: no question.
    Click("cmdStorno");
    // On the first page, with nothing changed, "Zrušit" ends the wizard without asking.
    EXPECT_TRUE(wizard->IsUnloaded());
    EXPECT_TRUE(prompt.messages.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Open();
    GoTo(5);
    Click("Check2");
    // Shift+Tab from the page's first control reaches "Zrušit"; Space there asks.
    wizard->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == wizard; }));
    ASSERT_EQ(QApplication::focusWidget(), Control<QWidget>("Check2"));
    // Shift+Tab from Check2 wraps back to "Zrušit", matching the tab order tested above.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), Control<QWidget>("cmdStorno"));
    // One "No" for Space on "Zrušit" and one for Escape. Both ask, and each answer keeps the
    // wizard, its step and Check2.
    prompt.messageAnswers << QMessageBox::No << QMessageBox::No;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(wizard.data(), Qt::Key_Escape);
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[0].text, "Opravdu si přejete ukončit průvodce? Zadané volby nebudou "
                                       "zachovány.");
    EXPECT_EQ(prompt.messages[0].title, "Průvodce vytvořením nového záznamu");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Question);
    EXPECT_EQ(prompt.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_FALSE(wizard->IsUnloaded());
    EXPECT_EQ(wizard->WizardStep(), 5);
    EXPECT_TRUE(Control<QCheckBox>("Check2")->isChecked());

    // Answering "Yes" ends the wizard.
    prompt.messageAnswers << QMessageBox::Yes;
    Click("cmdStorno");
    EXPECT_TRUE(wizard->IsUnloaded());
}

// A folder scan from the dialog, saved at once, leaves the dialog loaded with its folder, its name
// and its automatic save; the wizard that keeps the whole disk scans the disk it shows, and saves
// nothing.
TEST_F(Form11Test, TheWizardScansItsOwnChoicesNotWhatTheDialogWasLeftWith) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    catalogue.WriteTo(DataHomePath());
    place.File("a.mp3");
    StartWindow();
    Form2& dialog = window->NewRecordDialog();
    dialog.show();
    // A folder scan from the dialog with automatic save, so the name "Zaloha" is written to the
    // list file at once.
    FindIn<QAbstractButton>(&dialog, "Option2")->click();
    FindIn<QLineEdit>(&dialog, "txtCesta")->setText(QString::fromStdString(place.Path()));
    FindIn<QLineEdit>(&dialog, "txtName")->setText("Zaloha");
    FindIn<QAbstractButton>(&dialog, "chkAutoSave")->click();
    FindIn<QAbstractButton>(&dialog, "Command1")->click();
    const std::string list = ReadFile("data/cdlist.idx");
    ASSERT_NE(list.find("Zaloha\r\n"), std::string::npos);

    // The wizard keeps its own default of the whole disk and does not take the dialog's folder or
    // name.
    Open();
    GoTo(7);
    prompt.messageAnswers << QMessageBox::Cancel;
    Next(); // Start: /media/test/CD is not there
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Zařízení není připraveno...");
    EXPECT_EQ(wizard->WizardStep(), 9);
    EXPECT_TRUE(prompt.inputs.isEmpty());
    // The list file is unchanged and no name was asked for, so the wizard saved nothing.
    EXPECT_EQ(ReadFile("data/cdlist.idx"), list);
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Hudba");
    // The dialog still holds what it was left with.
    const ScanRequest kept = dialog.Request();
    // The dialog still holds its folder, its name and its automatic save.
    EXPECT_EQ(kept.place, QString::fromStdString(place.Path()));
    EXPECT_EQ(kept.options.name, "Zaloha");
    EXPECT_TRUE(kept.saveAfterScan);
}

// The record the wizard leaves is saved with "Uložit" under the name of its second page, also
// once the wizard has ended and the new-record dialog has come and gone.
TEST_F(Form11Test, UlozitSuggestsTheWizardsNameOnceItHasEnded) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    catalogue.WriteTo(DataHomePath());
    place.File("a.mp3");
    Open();
    Control<QLineEdit>("txtName")->setText("Kazeta");
    ScanThePlace();
    End();
    // A new-record dialog is opened and dismissed after the wizard ended. The save must still
    // suggest the wizard's name.
    window->Actions().mnuNew->trigger();
    FindIn<QAbstractButton>(&window->NewRecordDialog(), "Command2")->click(); // "Zrušit"
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    prompt.inputAnswers << "Kazeta";
    window->Actions().mnuSave->trigger();
    ASSERT_EQ(prompt.inputs.size(), 1);
    EXPECT_EQ(prompt.inputs[0].prompt, "Jméno CD: ");
    EXPECT_EQ(prompt.inputs[0].defaultText, "Kazeta");
    EXPECT_TRUE(prompt.messages.isEmpty());
    // The name is written as its own CRLF-ended line of the list file.
    EXPECT_NE(ReadFile("data/cdlist.idx").find("\r\nKazeta\r\n"), std::string::npos);
}

TEST_F(Form11Test, AnUnreadableFilterFileIsReportedAndEndsTheWizard) {
    // schemes.idx is made a folder, so the wizard cannot read its filters.
    QDir().mkpath(DataPath("schemes.idx")); // a folder where the file should be
    StartWindow();
    window->Actions().mnuWizard->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    // A critical error is reported. After deferred deletion, neither the wizard nor the new-record
    // dialog remains.
    EXPECT_EQ(prompt.messages[0].text, "Chyba programu... ( 75)");
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Critical);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->findChildren<Form11*>().isEmpty());
    EXPECT_TRUE(window->findChildren<Form2*>().isEmpty());
}

TEST_F(Form11Test, ClosingTheMainWindowEndsTheWizard) {
    Open();
    wizard->show();
    window->close();
    // Closing the main window unloads and hides the open wizard.
    EXPECT_TRUE(wizard->IsUnloaded());
    EXPECT_FALSE(wizard->isVisible());
}

} // namespace
} // namespace kartotex
