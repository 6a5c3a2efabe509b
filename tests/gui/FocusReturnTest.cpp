// The keyboard after a question, a chooser, a progress or busy window or a modal window: back in
// the window that had it, on the control that had it, whichever window asked.

#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include "gui/browse/Form5.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/scan/Form11.h"
#include "gui/search/DuplicatesWindow.h"
#include "gui/search/Form12.h"
#include "gui/shared/MainActions.h"
#include "gui/store/CatalogueController.h"
#include "gui/store/Form10.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace kartotex {
namespace {

class FocusReturnTest : public AppFixture {
  protected:
    test::TempFolder medium;
    test::TempFolder target;

    // The records "Alfa" and "Beta", both of the medium's files; "Alfa" is shown in the tree,
    // which has the keyboard. Items: 0 the root, 1 song.mp3, 2 notes.txt.
    void Start() {
        test::WriteFile(medium / "song.mp3", "song");
        test::WriteFile(medium / "notes.txt", "notes");
        const std::string root = medium.path().string() + "/";
        const std::vector<CdItem> items = {MakeItem(0, root, root, false, "", ""),
                                           MakeItem(1, "song.mp3", root, true, "x 0", "4"),
                                           MakeItem(2, "notes.txt", root, true, "x 0", "4")};
        CatalogueBuilder catalogue;
        catalogue.Add("Alfa", items).Add("Beta", items);
        WriteFile("data/cdlist.idx", catalogue.listBytes);
        WriteFile("data/cddata.idx", catalogue.dataBytes);
        WriteFile("schemes.idx", "#Texty\r\ntxt\r\n");
        settings.Write("Kartotex", "Preference", "Layout", "1");
        settings.Write("Kartotex", "Global", "TempDir",
                       QString::fromStdString(target.path().string()));
        StartWindow().show();
        prompt.takesKeyboard = true;
        tree = window->Browser().Strom();
        GiveKeyboard(tree);
    }
    // Makes `control`'s window the active one and gives `control` the keyboard.
    static void GiveKeyboard(QWidget* control) {
        control->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor(
            [control] { return QApplication::activeWindow() == control->window(); }));
        control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control);
    }
    // The keyboard comes back to `control`, in its window, once the queued activations are
    // handled.
    static bool KeyboardBackOn(QWidget* control) {
        return QTest::qWaitFor([control] {
            return QApplication::activeWindow() == control->window() &&
                   QApplication::focusWidget() == control;
        });
    }
    // Opens the index over the main window with the keyboard on its list, `name` selected.
    QTreeView* IndexListOn(const QString& name) {
        window->Actions().mnuDictionary->trigger();
        auto* index = FindIn<Form12>(window.get(), "Form12");
        auto* list = FindIn<QTreeView>(index, "lstSeznam");
        const QModelIndexList found =
            list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name);
        if (found.isEmpty()) {
            throw std::runtime_error("no entry " + name.toStdString());
        }
        list->setCurrentIndex(found.first());
        GiveKeyboard(list);
        return list;
    }

    QTreeView* tree = nullptr;
};

TEST_F(FocusReturnTest, TheRecordChooserGivesTheKeyboardBackAfterTheLoad) {
    const struct {
        const char* when;
        bool indexOpen;
    } cases[] = {{"the index closed", false}, {"the index open", true}};
    Start();
    auto* index = FindIn<Form12>(window.get(), "Form12");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        if (c.indexOpen) {
            window->Actions().mnuDictionary->trigger();
            ASSERT_TRUE(index->isVisible());
        }
        GiveKeyboard(tree);
        const std::string before = window->Catalogue().CurrentCd().name;
        window->Actions().mnuList->trigger();
        auto* chooser = Find<Form10>("Form10");
        auto* field = FindIn<QLineEdit>(chooser, "txtFastSearch");
        GiveKeyboard(field);
        field->setText(before == "Alfa" ? QStringLiteral("b") : QStringLiteral("a"));
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_NE(window->Catalogue().CurrentCd().name, before);
        EXPECT_TRUE(KeyboardBackOn(tree));
    }
}

TEST_F(FocusReturnTest, TheIndexKeepsTheKeyboardAfterItsCommands) {
    Start();
    test::WriteFile(target / "song.mp3", "old");
    const struct {
        const char* command;
        const char* entry;
        std::function<void()> meanwhile;
    } cases[] = {
        // The question "Opravdu si přejete smazat..." and the progress window.
        {"mnuDelete", "notes.txt", [this] { prompt.messageAnswers << QMessageBox::Yes; }},
        // The copy's busy window and the question whether to replace.
        {"mnuSendToTemp", "song.mp3", [this] { prompt.messageAnswers << QMessageBox::Yes; }},
        // The modal properties window.
        {"mnuProperties", "song.mp3",
         [this] {
             QTimer::singleShot(0, window.get(), [this] {
                 FindIn<QPushButton>(FindIn<Form5>(window.get(), "Form5"), "Command1")->click();
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        window->Browser().ShowNode(1); // send-to copies the item selected in the main window
        QTreeView* list = IndexListOn(QString::fromLatin1(c.entry));
        const qsizetype asked = prompt.messages.size();
        c.meanwhile();
        FindIn<QAction>(list->window(), c.command)->trigger();
        EXPECT_TRUE(KeyboardBackOn(list));
        EXPECT_TRUE(prompt.messageAnswers.isEmpty());
        EXPECT_TRUE(std::string(c.command) == "mnuProperties" || prompt.messages.size() > asked);
    }
    EXPECT_EQ(test::FileBytes(target / "song.mp3"), "song");
}

TEST_F(FocusReturnTest, TheWizardKeepsTheKeyboardAfterItsScan) {
    Start();
    window->Actions().mnuWizard->trigger();
    auto* wizard = window->findChild<Form11*>();
    ASSERT_NE(wizard, nullptr);
    auto* next = FindIn<QPushButton>(wizard, "cmdDalsi");
    GiveKeyboard(next);
    next->click();
    next->click();
    FindIn<QRadioButton>(wizard, "optFolder")->click();
    FindIn<QLineEdit>(wizard, "txtCesta")->setText(QString::fromStdString(medium.path().string()));
    while (wizard->WizardStep() < 7) {
        next->click();
    }
    GiveKeyboard(next);
    next->click(); // Start
    ASSERT_EQ(wizard->WizardStep(), 9);
    EXPECT_TRUE(KeyboardBackOn(next));
}

TEST_F(FocusReturnTest, TheDuplicatesWindowKeepsTheKeyboardAfterItsSearch) {
    Start();
    window->Actions().mnuDuplicates->trigger();
    auto* duplicates = FindIn<DuplicatesWindow>(window.get(), "DuplicatesWindow");
    EXPECT_TRUE(KeyboardBackOn(FindIn<QTreeView>(duplicates, "lstDuplicates")));
    auto* search = FindIn<QPushButton>(duplicates, "cmdSearch");
    GiveKeyboard(search);
    search->click();
    EXPECT_TRUE(KeyboardBackOn(search));
}

} // namespace
} // namespace kartotex
