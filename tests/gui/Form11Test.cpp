// The new-record wizard: its pages and buttons, its refusals, every choice copied into the hidden
// new-record dialog, the summary, and a real scan from start to "Konec".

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

#include <functional>
#include <stdexcept>
#include <vector>

namespace kartotex {
namespace {

class Form11Test : public AppFixture {
  protected:
    scantest::ScanTestFolder place;

    Form11& Open() {
        if (!window) {
            StartWindow();
        }
        window->Actions().mnuWizard->trigger();
        wizard = window->findChild<Form11*>();
        if (wizard.isNull()) {
            throw std::runtime_error("no wizard");
        }
        dialog = window->findChild<Form2*>();
        return *wizard;
    }
    template <typename T> T* Control(const char* name) { return FindIn<T>(wizard.data(), name); }
    template <typename T> T* DialogControl(const char* name) {
        return FindIn<T>(dialog.data(), name);
    }
    void Click(const char* name) { Control<QAbstractButton>(name)->click(); }
    void Next() { Click("cmdDalsi"); }
    // Presses "Další" until `step` shows; fails when a page refuses.
    void GoTo(int step) {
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

    QPointer<Form11> wizard;
    QPointer<Form2> dialog;
};

TEST_F(Form11Test, OpensOnItsFirstPageWithTheHiddenDialogPrepared) {
    Form11& opened = Open();
    wizard->show();
    EXPECT_TRUE(opened.isVisible());
    EXPECT_FALSE(opened.isModal());
    EXPECT_EQ(opened.windowTitle(), "Průvodce vytvořením nového záznamu");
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
    EXPECT_EQ(Entries(Control<QListWidget>("lstScheme")),
              (QStringList{"mp3", "exe", "rar", "zip", "arj", "ace", "001"}));

    // The new-record dialog is loaded hidden and holds the wizard's first choices.
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->RecordName(), "Nový záznam");
    using Switch = Form2::ScanSwitch;
    for (Switch which : {Switch::Info, Switch::Mp3, Switch::Ignore, Switch::NotSub,
                         Switch::AutoSave, Switch::ScanAgain}) {
        EXPECT_FALSE(dialog->SwitchChecked(which)) << static_cast<int>(which);
    }
    EXPECT_TRUE(DialogControl<QRadioButton>("Option1")->isChecked());
    EXPECT_EQ(dialog->Request().volumeRoot, Control<QComboBox>("Drive1")->currentData().toString());
    EXPECT_EQ(DialogControl<QComboBox>("cmbSchemeList")->currentIndex(), 0);

    // The toolbar button shows the same wizard.
    window->Actions().optionButtons.wizard->trigger();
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
    EXPECT_EQ(name->selectionStart(), 1);
    EXPECT_EQ(name->selectedText(), "ový záznam");

    Click("cmdZpet");
    EXPECT_EQ(wizard->WizardStep(), 1);
    EXPECT_FALSE(Control<QPushButton>("cmdZpet")->isEnabled());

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
    Next();
    EXPECT_EQ(wizard->WizardStep(), 3);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text,
              "Určete prosím cíl vyhledávání. Buď vyberte celý disk, nebo určete složku");
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(prompt.messages[0].buttons, QMessageBox::Ok);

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
    EXPECT_EQ(prompt.messages.size(), 1);

    // With the whole disk chosen an empty path does not matter.
    Click("cmdZpet");
    Control<QLineEdit>("txtCesta")->clear();
    Click("optDisk");
    Next();
    EXPECT_EQ(wizard->WizardStep(), 4);
}

TEST_F(Form11Test, StepFourRefusesAFilterWithoutEntries) {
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
    EXPECT_EQ(Entries(Control<QListWidget>("lstScheme")), (QStringList{"txt", "doc"}));
    Next();
    EXPECT_EQ(wizard->WizardStep(), 5);
}

TEST_F(Form11Test, EveryChoiceIsCopiedIntoTheDialogAtOnce) {
    Open();
    using Switch = Form2::ScanSwitch;
    const struct {
        const char* what;
        std::function<void()> choose;
        std::function<bool()> copied;
    } cases[] = {
        {"name", [&] { Control<QLineEdit>("txtName")->setText("Kazeta 7"); },
         [&] { return dialog->RecordName() == "Kazeta 7"; }},
        {"folder option", [&] { Click("optFolder"); },
         [&] { return DialogControl<QRadioButton>("Option2")->isChecked(); }},
        {"path", [&] { Control<QLineEdit>("txtCesta")->setText("/srv/archiv/hudba"); },
         [&] { return dialog->Request().place == "/srv/archiv/hudba"; }},
        {"disk option", [&] { Click("optDisk"); },
         [&] { return DialogControl<QRadioButton>("Option1")->isChecked(); }},
        {"drive", [&] { Control<QComboBox>("Drive1")->setCurrentIndex(2); },
         [&] { return dialog->Request().volumeRoot == "/srv/archiv"; }},
        {"filter", [&] { Control<QComboBox>("cmbSchemeList")->setCurrentIndex(1); },
         [&] {
             return DialogControl<QComboBox>("cmbSchemeList")->currentIndex() == 1 &&
                    Entries(DialogControl<QListWidget>("lstScheme")) == QStringList{"doc", "txt"};
         }},
        {"mp3", [&] { Click("Check2"); }, [&] { return dialog->SwitchChecked(Switch::Mp3); }},
        {"ignore", [&] { Click("Check1"); }, [&] { return dialog->SwitchChecked(Switch::Ignore); }},
        {"info", [&] { Click("Check4"); }, [&] { return dialog->SwitchChecked(Switch::Info); }},
        {"no sub-folders", [&] { Click("Check3"); },
         [&] { return dialog->SwitchChecked(Switch::NotSub); }},
        {"mp3 off", [&] { Click("Check2"); }, [&] { return !dialog->SwitchChecked(Switch::Mp3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.copied());
        c.choose();
        EXPECT_TRUE(c.copied());
    }
    EXPECT_EQ(Entries(Control<QListWidget>("lstScheme")), (QStringList{"doc", "txt"}));
}

TEST_F(Form11Test, TheSummaryListsTheChoicesAndFollowsAChange) {
    Open();
    Control<QLineEdit>("txtName")->clear();
    Control<QComboBox>("cmbSchemeList")->setCurrentIndex(2); // Archívy
    Click("Check1");
    Click("Check3");
    GoTo(7);
    EXPECT_EQ(Summary(), "Jméno\nNebylo definováno\n\n"
                         "Místo prohledávání: \n/media/test/CD [Hudba]\n\n"
                         "Filtr:\nexe; rar; zip; arj; ace; 001; \n\n"
                         "Prázdné adresáře budou ignorovány\n"
                         "Podadresáře se nebudou prohledávat\n"
                         "Informace o mp3 skladbách se nebudou ukládat\n");
    EXPECT_TRUE(Control<QPlainTextEdit>("txtSouhrn")->isReadOnly());

    Click("cmdZpet");
    Click("cmdZpet");
    Click("Check2");
    Click("Check1");
    Next();
    Click("Check4");
    Click("Check3");
    Next();
    EXPECT_EQ(Summary(), "Jméno\nNebylo definováno\n\n"
                         "Místo prohledávání: \n/media/test/CD [Hudba]\n\n"
                         "Filtr:\nexe; rar; zip; arj; ace; 001; \n\n"
                         "Informace o mp3 budou ukládány\n"
                         "Do komentáře bude přidán výpis nastavení");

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
    catalogue.WriteTo(DataHomePath());
    WriteFile("schemes.idx", "#Hudba\r\nmp3\r\n#Texty\r\ntxt\r\ndoc\r\n");
    place.File("zprava.txt", "12345");
    place.File("obal.jpg", "skipped by the filter");
    place.File("texty/smlouva.doc", "123");
    place.Folder("prazdna");
    Open();
    Control<QLineEdit>("txtName")->setText("Dokumenty 2026");
    GoTo(3);
    Click("optFolder");
    Control<QLineEdit>("txtCesta")->setText(QString::fromStdString(place.Path()));
    Next();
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
    EXPECT_EQ(record.tree.NodeCount(), 4u); // root, zprava.txt, texty, texty/smlouva.doc
    EXPECT_EQ(record.items[0].displayText(), "Dokumenty 2026");
    EXPECT_EQ(std::string(record.items[0].location()), place.Path());
    // The root comment lists the filter alphabetically; the summary listed it in file order.
    EXPECT_NE(record.items[0].comment().find("Schéma:\r\ndoc; txt; \r\n"), std::string::npos)
        << record.items[0].comment();
    EXPECT_TRUE(window->Catalogue().CurrentCd().name.empty()); // not saved
    EXPECT_TRUE(prompt.messages.isEmpty());

    Next(); // Konec
    EXPECT_TRUE(wizard->IsUnloaded());
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(dialog->IsUnloaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wizard.isNull());
    EXPECT_TRUE(dialog.isNull());
    // The next "Nový" loads the dialog afresh.
    EXPECT_EQ(window->NewRecordDialog().RecordName(), "");
}

TEST_F(Form11Test, AScanGivenUpAtTheReadinessPromptStillEndsOnTheLastPage) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    catalogue.WriteTo(DataHomePath());
    Open();
    GoTo(3);
    Click("optFolder");
    Control<QLineEdit>("txtCesta")->setText(QString::fromStdString(place.Path()) + "/chybi");
    GoTo(7);
    prompt.messageAnswers << QMessageBox::Cancel;
    Next();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Zařízení není připraveno...");
    EXPECT_EQ(wizard->WizardStep(), 9);
    EXPECT_EQ(Control<QPushButton>("cmdDalsi")->text(), "Konec");
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Hudba"); // the loaded record stays
    EXPECT_FALSE(window->Scanner().ScanAborted());
}

TEST_F(Form11Test, ZrusitAndEscapeEndTheWizardWithoutScanningWhileTheyCan) {
    for (const auto& leave : std::vector<std::function<void()>>{
             [&] { Click("cmdStorno"); },
             [&] { QTest::keyClick(wizard.data(), Qt::Key_Escape); }}) {
        Open();
        GoTo(7);
        QSignalSpy started(&window->Scanner(), &ScanController::ScanStarted);
        leave();
        EXPECT_TRUE(wizard->IsUnloaded());
        EXPECT_TRUE(dialog->IsUnloaded());
        EXPECT_EQ(started.count(), 0);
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
        {6, {"Check4", "Check3", "cmdZpet", "cmdDalsi", "cmdStorno"}},
        {7, {"cmdDalsi", "cmdStorno", "txtSouhrn", "cmdZpet"}},
    };
    Open();
    wizard->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == wizard; }));
    for (const auto& [step, order] : cases) {
        SCOPED_TRACE(step);
        GoTo(step);
        QStringList visited;
        for (int press = 0; press < order.size(); ++press) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(visited, order);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), order.first());
    }
}

TEST_F(Form11Test, NoTwoButtonsOfAPageShareAnAccessKey) {
    Open();
    for (int step = 1; step <= 7; ++step) {
        GoTo(step);
        QStringList keys;
        for (const QAbstractButton* button : wizard->findChildren<QAbstractButton*>()) {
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
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), Control<QWidget>("cmdStorno"));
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

    prompt.messageAnswers << QMessageBox::Yes;
    Click("cmdStorno");
    EXPECT_TRUE(wizard->IsUnloaded());
}

// A folder scan from the dialog leaves it loaded with the folder chosen; the wizard that keeps
// the whole disk scans the disk it shows.
TEST_F(Form11Test, TheWizardOverridesWhatTheDialogWasLeftWith) {
    StartWindow();
    Form2& previous = window->NewRecordDialog();
    FindIn<QAbstractButton>(&previous, "Option2")->click();
    FindIn<QLineEdit>(&previous, "txtCesta")->setText("/srv/archiv/stare");
    FindIn<QAbstractButton>(&previous, "chkAutoSave")->click();
    Open();
    EXPECT_EQ(dialog.data(), &previous); // the loaded dialog is used
    EXPECT_TRUE(DialogControl<QRadioButton>("Option1")->isChecked());
    EXPECT_EQ(dialog->Request().place, "/media/test/CD/");
    EXPECT_FALSE(dialog->AutoSaveChecked());
    EXPECT_EQ(dialog->RecordName(), "Nový záznam");
}

// Should the dialog be closed while the wizard runs, the next choice loads it again with every
// choice made so far.
TEST_F(Form11Test, ADialogLoadedAgainLearnsEveryChoice) {
    Open();
    Control<QLineEdit>("txtName")->setText("Kazeta");
    Click("Check3");
    Control<QComboBox>("cmbSchemeList")->setCurrentIndex(3);
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(dialog.isNull());
    Click("Check2");
    dialog = window->findChild<Form2*>();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->RecordName(), "Kazeta");
    EXPECT_TRUE(dialog->SwitchChecked(Form2::ScanSwitch::NotSub));
    EXPECT_TRUE(dialog->SwitchChecked(Form2::ScanSwitch::Mp3));
    EXPECT_FALSE(dialog->SwitchChecked(Form2::ScanSwitch::Ignore));
    EXPECT_EQ(DialogControl<QComboBox>("cmbSchemeList")->currentIndex(), 3);
}

TEST_F(Form11Test, AnUnreadableFilterFileIsReportedAndEndsTheWizard) {
    QDir().mkpath(DataPath("schemes.idx")); // a folder where the file should be
    StartWindow();
    window->Actions().mnuWizard->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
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
    EXPECT_TRUE(wizard->IsUnloaded());
    EXPECT_FALSE(wizard->isVisible());
}

} // namespace
} // namespace kartotex
