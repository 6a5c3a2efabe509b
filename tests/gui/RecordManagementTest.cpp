/*
 * Checks deleting, renaming and choosing catalogue records through the main window's actions. The
 * fixture's prompt answers each question from queued answers and records what was asked. StartWith
 * writes the records and starts the window. The helpers then read the names back from the combo
 * box, the chooser list, the root of the record in memory and the list file on disk. Tests compare
 * these before and after each command. ChangeWatch hooks file changes through
 * filechanges::SetInterceptor to check which thread makes them. It also records what the progress
 * window shows meanwhile; its Start must come after the answers are queued and Stop right after
 * the command.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "core/app/Messages.h"
#include "core/base/FileChanges.h"
#include "core/store/CdList.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/MainActions.h"
#include "gui/store/CatalogueController.h"
#include "gui/store/Form10.h"
#include "gui/store/RecordManagementController.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>

namespace kartotex {
namespace {

class RecordManagementTest : public AppFixture {
  protected:
    // Stores the records in this order and starts the window, which loads the first sorted one.
    Form1& StartWith(const std::vector<std::string>& names) {
        // Records are added in the given order, which is the order of the list file; the combo and
        // the chooser show them sorted.
        CatalogueBuilder catalogue;
        for (const std::string& name : names) {
            catalogue.Add(name, SampleItems("/" + name + "/"));
        }
        catalogue.WriteTo(DataHomePath());
        return StartWindow();
    }
    QStringList ComboNames() {
        QStringList names;
        auto* combo = Find<QComboBox>("cmbCdList");
        for (int i = 0; i < combo->count(); ++i) {
            names << combo->itemText(i);
        }
        return names;
    }
    QStringList ChooserNames() {
        QStringList names;
        auto* list = Find<QListWidget>("lstCdList");
        for (int i = 0; i < list->count(); ++i) {
            names << list->item(i)->text();
        }
        return names;
    }
    // The name of the record in memory, as its root stands in it.
    std::string ShownRoot() {
        const Record& record = window->CurrentRecord();
        // With no items, as after the last record is deleted, the name is empty.
        return record.items.ItemCount() == 0 ? std::string()
                                             : std::string(record.items[0].actualName());
    }
    // The names of the list file, in its order.
    std::vector<std::string> ListedNames() {
        std::vector<std::string> names;
        // Reads the file on disk, so its order is the storage order, not the sorted one shown.
        for (const CdEntry& entry : ParseCdList(ListFile()).entries) {
            names.push_back(entry.name);
        }
        return names;
    }
    // Row in the sorted list; with Gama, Alfa, Beta written, row 1 is Beta.
    void Choose(int row) { window->Catalogue().ChooseRecord(row); }
    std::string ListFile() { return ReadFile("data/cdlist.idx"); }
    std::string DataFile() { return ReadFile("data/cddata.idx"); }
};

TEST_F(RecordManagementTest, ADeleteAsksAndThenShowsTheFirstRemainingRecord) {
    StartWith({"Gama", "Alfa", "Beta"});
    Choose(1);
    ASSERT_EQ(window->Catalogue().CurrentCd().name, "Beta");
    const std::string list = ListFile();
    const std::string data = DataFile();

    // The first question is answered No, so nothing may change on disk or in memory.
    prompt.messageAnswers.enqueue(QMessageBox::No);
    window->Actions().mnuDel->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    const MessageRequest& question = prompt.messages.first();
    EXPECT_EQ(question.text, QStringLiteral("Opravdu smazat vybranou databázi?"));
    EXPECT_EQ(question.title, QStringLiteral("Smazat"));
    EXPECT_EQ(question.icon, QMessageBox::Warning);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(ListFile(), list);
    EXPECT_EQ(DataFile(), data);
    EXPECT_EQ(ShownRoot(), "/Beta/");

    prompt.messageAnswers.enqueue(QMessageBox::Yes);
    window->Actions().recordButtons.deleteRecord->trigger();
    // The two messages are the two delete questions; a successful delete adds none.
    EXPECT_EQ(prompt.messages.size(), 2); // the question only
    EXPECT_EQ(ComboNames(), (QStringList{"Alfa", "Gama"}));
    EXPECT_EQ(ChooserNames(), (QStringList{"Alfa", "Gama"}));
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Alfa");
    EXPECT_EQ(ShownRoot(), "/Alfa/");
    // Beta is removed from the file while the others keep their storage order, Gama before Alfa.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Gama", "Alfa"}));
}

TEST_F(RecordManagementTest, DeletingTheOnlyRecordLeavesNothingShown) {
    StartWith({"Jediný"});
    prompt.messageAnswers.enqueue(QMessageBox::Yes);
    window->Actions().mnuDel->trigger();
    EXPECT_TRUE(ComboNames().isEmpty());
    EXPECT_TRUE(ChooserNames().isEmpty());
    EXPECT_EQ(window->CurrentRecord().items.ItemCount(), 0u);
    EXPECT_EQ(Find<QLabel>("SbarPanel1")->text(), QString());
    EXPECT_EQ(ListFile(), "");
    EXPECT_EQ(DataFile(), "");

    // With no record left both commands do nothing.
    window->Actions().mnuDel->trigger();
    window->Actions().mnuRen->trigger();
    EXPECT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.inputs.isEmpty());
}

TEST_F(RecordManagementTest, ANewNameIsAskedForAndTheListIsReadAgain) {
    StartWith({"Alfa", "Beta", "Gama"});
    Choose(1);
    prompt.inputAnswers.enqueue(QStringLiteral("Zeta"));
    window->Actions().mnuRen->trigger();
    ASSERT_EQ(prompt.inputs.size(), 1);
    EXPECT_EQ(prompt.inputs.first().prompt, QStringLiteral("Napište nové jméno záznamu"));
    EXPECT_EQ(prompt.inputs.first().title, QStringLiteral("Přejmenovat"));
    EXPECT_EQ(prompt.inputs.first().defaultText, QStringLiteral("Beta"));
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(ComboNames(), (QStringList{"Alfa", "Gama", "Zeta"}));
    EXPECT_EQ(ChooserNames(), (QStringList{"Alfa", "Gama", "Zeta"}));
    // After the rename the window shows the first sorted record, Alfa, not the renamed one.
    EXPECT_EQ(ShownRoot(), "/Alfa/");
}

TEST_F(RecordManagementTest, ARefusedNewNameIsToldAndChangesNothing) {
    StartWith({"Alfa", "Beta", "Gama"});
    const struct {
        QString answer;
        const char* message; // none: nothing is told
    } cases[] = {
        {QStringLiteral("beta"), messages::kRenameSameName},
        {QStringLiteral("GAMA"), messages::kRenameNameInUse},
        {QString(), nullptr},
    };
    for (const auto& c : cases) {
        Choose(1);
        // The record shown stays, with its unsaved edits.
        window->CurrentRecord().items.SetComment(0, "upraveno");
        const std::string list = ListFile();
        prompt.messages.clear();
        prompt.inputAnswers.enqueue(c.answer);
        window->Actions().recordButtons.rename->trigger();
        if (c.message == nullptr) {
            EXPECT_TRUE(prompt.messages.isEmpty());
        } else {
            ASSERT_EQ(prompt.messages.size(), 1) << c.message;
            EXPECT_EQ(prompt.messages.first().text, QString::fromUtf8(c.message));
            EXPECT_EQ(prompt.messages.first().title, QStringLiteral("Chyba"));
            EXPECT_EQ(prompt.messages.first().icon, QMessageBox::NoIcon);
        }
        EXPECT_EQ(ListFile(), list);
        EXPECT_EQ(window->CurrentRecord().items[0].comment(), "upraveno");
        EXPECT_EQ(ComboNames(), (QStringList{"Alfa", "Beta", "Gama"}));
    }
}

// Watches the file changes of a delete or a rename: those made on the interface thread are
// counted; for those made on a worker, the interface thread notes meanwhile what the progress
// window of `shownOver` shows.
struct ChangeWatch {
    // Atomic because the worker thread increments it while the interface thread reads it.
    static inline std::atomic<int> onInterfaceThread = 0;
    static inline std::atomic<int> onWorker = 0;
    // The window whose Form8 child is the progress window being watched.
    static inline QWidget* shownOver = nullptr;
    static inline QStringList progressShown; // touched on the interface thread only

    static void Start(QWidget* window) {
        onInterfaceThread = 0;
        onWorker = 0;
        shownOver = window;
        progressShown.clear();
        filechanges::SetInterceptor(&Seen);
    }
    static void Stop() { filechanges::SetInterceptor(nullptr); }

    static bool Seen(filechanges::Call) {
        // A change on the interface thread is only counted; its progress window would not be
        // painted then anyway.
        if (QThread::currentThread() == qApp->thread()) {
            ++onInterfaceThread;
            return true;
        }
        ++onWorker;
        // The widgets are read through RunAndWaitOn on qApp, so progressShown is only ever touched
        // there. A missing or hidden Form8 is recorded as "(nic)".
        RunAndWaitOn(qApp, [] {
            auto* progress = shownOver->findChild<QWidget*>(QStringLiteral("Form8"));
            progressShown << (progress != nullptr && progress->isVisible()
                                  ? progress->findChild<QLabel*>(QStringLiteral("lblText"))->text()
                                  : QStringLiteral("(nic)"));
        });
        return true;
    }
};

TEST_F(RecordManagementTest, DeleteAndRenameRunOnAWorkerAndTheFocusComesBack) {
    const struct {
        const char* what;
        std::function<void()> answer;
        // Member pointer picking the action of each case from MainActions.
        QAction* MainActions::*command;
        QString progressText;
        QStringList namesAfter;
    } cases[] = {
        {"delete",
         [this] { prompt.messageAnswers.enqueue(QMessageBox::Yes); },
         &MainActions::mnuDel,
         QStringLiteral("Mažu záznam..."),
         {"Gama"}},
        {"rename",
         [this] { prompt.inputAnswers.enqueue(QStringLiteral("Zeta")); },
         &MainActions::mnuRen,
         QStringLiteral("Přejmenovávám záznam..."),
         {"Gama", "Zeta"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh catalogue and window per case, since the previous case changed both.
        StartWith({"Alfa", "Gama"});
        window->show();
        window->activateWindow();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }));
        auto* combo = Find<QComboBox>("cmbCdList");
        combo->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), combo);

        // The answer is queued before the watch starts, so the question itself is not counted as a
        // file change.
        c.answer();
        ChangeWatch::Start(window.get());
        (window->Actions().*c.command)->trigger();
        ChangeWatch::Stop();
        // The names are checked right after trigger returns, so the command is expected to have
        // finished its worker by then.
        EXPECT_EQ(ComboNames(), c.namesAfter);
        // Any file change on the interface thread fails the case.
        EXPECT_EQ(ChangeWatch::onInterfaceThread, 0) << "the change froze the window";
        EXPECT_GT(ChangeWatch::onWorker, 0);
        // At least one change must have happened on the worker with its progress text recorded.
        ASSERT_FALSE(ChangeWatch::progressShown.isEmpty());
        for (const QString& shown : ChangeWatch::progressShown) {
            EXPECT_EQ(shown, c.progressText);
        }
        // The main window is active again once the window system has told it so.
        EXPECT_TRUE(QTest::qWaitFor([combo] { return QApplication::focusWidget() == combo; }));
        // Destroys this case's window before the next StartWith builds a new one.
        window.reset();
    }
}

TEST_F(RecordManagementTest, AListThatDoesNotDescribeTheDataFileIsToldAndKept) {
    // Beta's block is said to start one byte after Alfa's end.
    CatalogueBuilder catalogue;
    catalogue.Add("Alfa", SampleItems("/Alfa/"));
    const std::string gap = "x";
    // Beta's bytes are built by a separate builder so they can be placed after a gap byte.
    const std::string beta = CatalogueBuilder().Add("Beta", SampleItems("/Beta/")).dataBytes;
    // Beta's list entry is written by hand: its name, a start position past the real one, its
    // length and " 4 ". Each line ends with "\r\n".
    const std::string list = catalogue.listBytes + "Beta\r\n " +
                             std::to_string(catalogue.dataBytes.size() + 2) + " \r\n " +
                             std::to_string(beta.size()) + " \r\n 4 \r\n";
    const std::string data = catalogue.dataBytes + gap + beta;
    WriteFile("data/cdlist.idx", list);
    WriteFile("data/cddata.idx", data);
    StartWindow();
    // Loading reports nothing; the mismatch shows only when a command is about to change the
    // files.
    ASSERT_TRUE(prompt.messages.isEmpty());

    prompt.messageAnswers.enqueue(QMessageBox::Yes);
    window->Actions().mnuDel->trigger();
    prompt.inputAnswers.enqueue(QStringLiteral("Nová"));
    window->Actions().mnuRen->trigger();
    // The delete question comes first (0); then one damage message for the delete (1) and one for
    // the rename (2). The rename's name comes from an input box, not a message.
    ASSERT_EQ(prompt.messages.size(), 3);
    for (const int told : {1, 2}) {
        EXPECT_EQ(prompt.messages[told].text, QString::fromUtf8(messages::kChangeCatalogueDamaged));
        EXPECT_EQ(prompt.messages[told].title, QStringLiteral("Chyba"));
        EXPECT_EQ(prompt.messages[told].icon, QMessageBox::Critical);
    }
    // Both files must stay byte for byte as written.
    EXPECT_EQ(ListFile(), list);
    EXPECT_EQ(DataFile(), data);
}

TEST_F(RecordManagementTest, TheChooserSelectsTheFirstNameBeginningWithWhatIsTyped) {
    StartWith({"beta", "Alfa", "Beta", "Gama", "Delta"});
    window->Actions().mnuList->trigger();
    auto* chooser = Find<Form10>("Form10");
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Nalistuj..."));
    EXPECT_FALSE(chooser->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    auto* field = FindIn<QLineEdit>(chooser, "txtFastSearch");
    EXPECT_EQ(field->toolTip(),
              QStringLiteral("Toto pole můžete použít pro rychlé vyhledání záznamu"));
    auto* list = FindIn<QListWidget>(chooser, "lstCdList");
    // Sorted by character code, so "beta" comes after all names starting with a capital letter.
    ASSERT_EQ(ChooserNames(), (QStringList{"Alfa", "Beta", "Delta", "Gama", "beta"}));

    const struct {
        const char* typed;
        int selected;
    } steps[] = {
        {"b", 1}, {"be", 1}, {"BET", 1}, {"betx", 1}, // no name begins with it: kept
        {"", 0},  {"g", 3},  {"gz", 3},  {"D", 2},
    };
    for (const auto& step : steps) {
        field->setText(QString::fromUtf8(step.typed));
        EXPECT_EQ(list->currentRow(), step.selected) << step.typed;
        EXPECT_TRUE(list->item(step.selected)->isSelected()) << step.typed;
    }

    // Typed keys go through the same rule.
    field->clear();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ga"));
    // "ga" selects Gama (row 3) just as setText did.
    EXPECT_EQ(list->currentRow(), 3);
}

TEST_F(RecordManagementTest, TheChooserLoadsTheChosenRecordAndKeepsItsState) {
    StartWith({"Alfa", "Beta", "Gama"});
    window->Actions().recordButtons.listing->trigger();
    auto* chooser = Find<Form10>("Form10");
    auto* field = FindIn<QLineEdit>(chooser, "txtFastSearch");
    auto* list = FindIn<QListWidget>(chooser, "lstCdList");
    auto* ok = FindIn<QPushButton>(chooser, "Command2");
    auto* cancel = FindIn<QPushButton>(chooser, "Command1");
    EXPECT_EQ(ok->text(), QStringLiteral("&Ok"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel->text(), QStringLiteral("&Zrušit"));

    // Ok without a selection does nothing.
    ok->click();
    EXPECT_TRUE(chooser->isVisible());

    field->setText(QStringLiteral("g"));
    // "g" selects Gama, and Return reaches the default Ok button.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(Find<QComboBox>("cmbCdList")->currentText(), QStringLiteral("Gama"));
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Gama");
    EXPECT_EQ(ShownRoot(), "/Gama/");

    // Shown again, it keeps the text and the selection; Escape hides it, choosing nothing.
    window->Actions().mnuList->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("g"));
    // The chooser is hidden, not destroyed, so it keeps the text and Gama's row 2.
    EXPECT_EQ(list->currentRow(), 2);
    list->setCurrentRow(1);
    // Escape hides the chooser even with Beta now selected, and Gama stays loaded.
    QTest::keyClick(chooser, Qt::Key_Escape);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(ShownRoot(), "/Gama/");

    // A double-click chooses the entry under it.
    window->Actions().mnuList->trigger();
    const QRect alfa = list->visualItemRect(list->item(0));
    // The view takes a double-click on the entry its press went to.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, alfa.center());
    EXPECT_TRUE(chooser->isVisible());
    // The double-click on Alfa, row 0, chooses it and hides the chooser.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, alfa.center());
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(ShownRoot(), "/Alfa/");
}

} // namespace
} // namespace kartotex
