/*
 * Exercises the main window's editing commands on a record written straight to the catalogue:
 * renaming labels in the tree and in the list, deleting items, and storing the comment of the
 * selected item. The prompt records each question asked, and each answer it gives is taken from a
 * queue. Where the queue is empty, the tests expect the command to go ahead. Deletion tests keep a
 * fatal model tester on the tree model so that every row removal is checked. Comment tests run
 * through a parameterized suite covering the length limit and line ends.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "gui/browse/EditController.h"
#include "gui/browse/FolderListModel.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/TreeModel.h"
#include "gui/shared/Form8.h"
#include "gui/shared/MainActions.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <ostream>

namespace kartotex {
namespace {

// The folder F, whose first entry is a file and which holds three sub-folders with a file each,
// placed as the walk places them, and a file beside it:
//   0 /cd/   1 F   2 a.txt   3 S1   4 S1.txt   5 S2   6 S2.txt   7 S3   8 S3.txt   9 other.txt
std::vector<CdItem> FolderItems() {
    // Every item after the root names the key of the item it is placed by. Files carry a size, and
    // folders do not.
    return {MakeItem(0, "/cd/", "/cd/", false, "", ""),
            MakeItem(1, "F", "/cd/", false, "x 0", "4"),
            MakeItem(2, "a.txt", "/cd/F/", true, "x 1", "4", 10),
            MakeItem(3, "S1", "/cd/F/", false, "x 2", "0"),
            MakeItem(4, "S1.txt", "/cd/F/S1/", true, "x 3", "4", 11),
            MakeItem(5, "S2", "/cd/F/", false, "x 2", "0"),
            MakeItem(6, "S2.txt", "/cd/F/S2/", true, "x 5", "4", 12),
            MakeItem(7, "S3", "/cd/F/", false, "x 2", "0"),
            MakeItem(8, "S3.txt", "/cd/F/S3/", true, "x 7", "4", 13),
            MakeItem(9, "other.txt", "/cd/", true, "x 0", "4", 14)};
}

MessageRequest DeleteQuestion(const QString& text) {
    // The question quotes the item's shown text, so after a rename it would name the new label.
    return {"Opravdu si přejete smazat '" + text + "' ?", "Smazat", QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No};
}

const MessageRequest kNonEmptyQuestion{"Složka není prázdná. Opravdu si ji přejete smazat?",
                                       "Smazat složku", QMessageBox::Question,
                                       QMessageBox::Yes | QMessageBox::No};
const MessageRequest kRootRefused{"Hlavní kořen nelze smazat...", "Smazat",
                                  QMessageBox::Information, QMessageBox::Ok};

// Only these four fields are compared; anything else a request carries is ignored.
void ExpectAsked(const MessageRequest& asked, const MessageRequest& expected) {
    EXPECT_EQ(asked.text, expected.text);
    EXPECT_EQ(asked.title, expected.title);
    EXPECT_EQ(asked.icon, expected.icon);
    EXPECT_EQ(asked.buttons, expected.buttons);
}

class EditTest : public AppFixture {
  protected:
    // Stores the items as the record "Hudba" and starts the window on it in the view mode
    // given (1 the tree, 5 the list with details).
    Form1& StartOn(const std::vector<CdItem>& items, int viewMode) {
        // The catalogue and the layout preference are written before the window starts, because
        // the window reads both while starting up.
        CatalogueBuilder catalogue;
        catalogue.Add("Hudba", items);
        catalogue.WriteTo(DataHomePath());
        settings.Write("Kartotex", "Preference", "Layout", QString::number(viewMode));
        Form1& form = StartWindow();
        form.show();
        return form;
    }
    Record& record() { return window->CurrentRecord(); }
    RecordBrowser& browser() { return window->Browser(); }
    QTreeView* tree() { return browser().Strom(); }
    // These are the list's entries as it was last filled. They do not follow an edit until the
    // list is filled again.
    const std::vector<FolderEntry>& entries() { return browser().List()->Entries(); }

    void EnterFolder(const std::string& text) {
        // Selecting an entry and then activating it opens the folder, the way a double-click does.
        SelectEntry(text);
        browser().ListActivated();
    }
    // The label editor open in `view`, if any.
    static QLineEdit* Editor(QAbstractItemView* view) {
        // This is the QLineEdit the item delegate places in the viewport. It is null when no
        // editing is open, which is how the tests show that a rename was refused.
        return view->viewport()->findChild<QLineEdit*>();
    }
    static void Commit(QLineEdit* editor, const QString& text) {
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(); // the delegate commits through a queued call
    }
    std::vector<std::string> Keys() {
        // Every item row is read, deleted ones included. A deleted row stays in place with an
        // empty key, so a row number keeps naming the same item.
        std::vector<std::string> keys;
        for (std::size_t row = 0; row < record().items.ItemCount(); ++row) {
            keys.emplace_back(record().items[row].key());
        }
        return keys;
    }
    // Checks the tree model through every change that follows; a fault ends the run.
    void WatchTreeModel() {
        // Every branch is expanded first, so the view holds rows for all nodes while the tester
        // watches each removal.
        tree()->expandAll();
        tester = std::make_unique<QAbstractItemModelTester>(
            browser().Tree(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(EditTest, TreeLabelChangesOnlyTheDisplayText) {
    StartOn(FolderItems(), 1);
    SelectNode(1);
    actions().RenameItem->trigger();
    QLineEdit* editor = Editor(tree());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "F");
    // Renaming F changes only its displayText. Its actualName and the locations of its children
    // stay "F" and "/cd/F/", so paths that are built from the real name still hold.
    Commit(editor, "Nové jméno");

    EXPECT_EQ(record().items[1].displayText(), "Nové jméno");
    EXPECT_EQ(record().items[1].actualName(), "F");
    EXPECT_EQ(record().items[2].location(), "/cd/F/");
    EXPECT_EQ(browser().Tree()->IndexOfRow(1).data().toString(), "Nové jméno");
    // The list shows the new label when it is next filled, and still finds the children.
    EXPECT_EQ(entries()[0].text, "F");
    browser().FillFolderList();
    EXPECT_EQ(entries()[0].text, "Nové jméno");
    // The folder is entered by its new label, and it still lists its four children below "..".
    EnterFolder("Nové jméno");
    ASSERT_EQ(entries().size(), 5u);
    EXPECT_EQ(entries().back().text, "a.txt");
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(EditTest, ListLabelShowsAtOnceAndIsStored) {
    StartOn(FolderItems(), 5);
    SelectEntry("other.txt");
    actions().itemButtons.rename->trigger();
    QLineEdit* editor = Editor(browser().lstManazer()->VisibleView());
    ASSERT_NE(editor, nullptr);
    // The list view shows the change in its entries at once, without a new fill, unlike the tree
    // rename above.
    Commit(editor, ""); // not checked: an empty label is stored as given

    EXPECT_EQ(entries()[1].text, "");
    EXPECT_EQ(record().items[9].displayText(), "");
    EXPECT_EQ(record().items[9].actualName(), "other.txt");
    // A rename removes no item, so all ten stay live.
    EXPECT_EQ(record().items.LiveItemCount(), 10u);
}

TEST_F(EditTest, UpEntryIsNeitherRenamedNorDeleted) {
    StartOn(FolderItems(), 5);
    EnterFolder("F");
    EnterFolder("S1");
    ASSERT_EQ(entries()[0].text, "..");
    // Inside S1, ".." carries F's key "x 1". A command that did act on it would rename or delete
    // F.
    ASSERT_EQ(entries()[0].key, "x 1");
    browser().lstManazer()->SelectPosition(0);

    // Neither command asks or changes anything here: no editor opens, no question is asked, and F
    // keeps its label.
    actions().RenameItem->trigger();
    EXPECT_EQ(Editor(browser().lstManazer()->VisibleView()), nullptr);
    actions().mnuDelete->trigger();
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(record().items.LiveItemCount(), 10u);
    EXPECT_EQ(record().items[1].displayText(), "F");

    // One level below the root ".." stands for the root itself.
    SelectEntry("..");
    // Activating ".." goes up into F, where ".." now leads to the record root.
    browser().ListActivated();
    SelectEntry("..");
    actions().mnuDelete->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    // The root is refused with an Ok-only notice and is never asked about, so nothing is deleted.
    ExpectAsked(prompt.messages[0], kRootRefused);
    EXPECT_EQ(record().items.LiveItemCount(), 10u);
}

TEST_F(EditTest, RecordRootIsNotDeleted) {
    // Node 0 is the record root "/cd/".
    StartOn(FolderItems(), 1);
    SelectNode(0);
    actions().mnuDelete->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    ExpectAsked(prompt.messages[0], kRootRefused);
    EXPECT_EQ(record().tree.NodeCount(), 10u);
    EXPECT_EQ(record().items.LiveItemCount(), 10u);
}

TEST_F(EditTest, DeletingAFileRemovesOneNode) {
    StartOn(FolderItems(), 1);
    WatchTreeModel();
    SelectNode(9);
    actions().itemButtons.deleteItem->trigger();

    // other.txt holds nothing, so only the delete question is asked and not the non-empty one.
    ASSERT_EQ(prompt.messages.size(), 1);
    ExpectAsked(prompt.messages[0], DeleteQuestion("other.txt"));
    EXPECT_EQ(record().tree.NodeCount(), 9u);
    EXPECT_EQ(record().items.LiveItemCount(), 9u);
    EXPECT_EQ(record().items[9].key(), "");
    // The root keeps one child, F. The progress window used by deletion is hidden again
    // afterwards.
    EXPECT_EQ(browser().Tree()->rowCount(browser().Tree()->IndexOfRow(0)), 1);
    EXPECT_FALSE(window->Progress().isVisible());
    // The list is filled again: the root holds only F now.
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].text, "F");
    // The tree selects the node that took the place of the deleted one.
    EXPECT_FALSE(browser().SelectedNodeKey().isEmpty());
}

TEST_F(EditTest, DeletingAFolderRemovesEverythingBelowIt) {
    StartOn(FolderItems(), 1);
    WatchTreeModel();
    // Persistent indexes follow the model's row moves and removals. They show whether the tree
    // model reported the deletion properly, rather than simply resetting.
    const QPersistentModelIndex deepFile(browser().Tree()->IndexOfRow(6));
    const QPersistentModelIndex kept(browser().Tree()->IndexOfRow(9));
    SelectNode(1);
    // This runs while each question is shown, and it checks that the progress window is not open
    // on top of the question.
    prompt.whileAsking = [this] {
        EXPECT_FALSE(window->Progress().isVisible()) << "asked under the progress window";
    };
    actions().mnuDelete->trigger();

    EXPECT_FALSE(deepFile.isValid());
    // other.txt moves up from row 1 to row 0 under the root once F's row is gone.
    EXPECT_EQ(kept.row(), 0);
    // F holds items, so the delete question is followed by the non-empty one. Agreeing to both
    // removes F and its seven descendants: 10 - 8 leaves the root and other.txt.
    ASSERT_EQ(prompt.messages.size(), 2);
    ExpectAsked(prompt.messages[0], DeleteQuestion("F"));
    ExpectAsked(prompt.messages[1], kNonEmptyQuestion);
    EXPECT_EQ(record().items.LiveItemCount(), 2u);
    EXPECT_EQ(record().tree.NodeCount(), 2u);
    const std::vector<std::string> expected = {"x 0", "", "", "", "", "", "", "", "", "x 9"};
    EXPECT_EQ(Keys(), expected);
    EXPECT_EQ(browser().Tree()->rowCount(browser().Tree()->IndexOfRow(0)), 1);
    EXPECT_FALSE(window->Progress().isVisible());
}

TEST_F(EditTest, EveryDeleteCommandAsksAboutItsNonEmptyFolder) {
    StartOn(FolderItems(), 1);
    WatchTreeModel();
    // S1 and S2 each hold one file. Both are deleted in turn, so each should raise the non-empty
    // question: 10 - 2×2 leaves 6 items.
    for (const std::size_t row : {3u, 5u}) {
        SelectNode(row);
        actions().mnuDelete->trigger();
    }
    ASSERT_EQ(prompt.messages.size(), 4);
    ExpectAsked(prompt.messages[0], DeleteQuestion("S1"));
    ExpectAsked(prompt.messages[1], kNonEmptyQuestion);
    ExpectAsked(prompt.messages[2], DeleteQuestion("S2"));
    ExpectAsked(prompt.messages[3], kNonEmptyQuestion);
    EXPECT_EQ(record().items.LiveItemCount(), 6u);
}

TEST_F(EditTest, NoToTheNonEmptyFolderQuestionChangesNothing) {
    StartOn(FolderItems(), 1);
    WatchTreeModel();
    // The list selection is moved to position 1 first, so the later check can show that the list
    // was filled again even though nothing was deleted.
    browser().lstManazer()->SelectPosition(1);
    const std::vector<std::string> keys = Keys();
    SelectNode(1);
    // The delete question gets Yes and the non-empty question gets No. Nothing changes, and the
    // tree keeps F selected.
    prompt.messageAnswers << QMessageBox::Yes << QMessageBox::No;
    actions().mnuDelete->trigger();

    EXPECT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(Keys(), keys);
    EXPECT_EQ(record().items.LiveItemCount(), 10u);
    EXPECT_EQ(record().tree.NodeCount(), 10u);
    EXPECT_EQ(browser().SelectedNodeKey(), "x 1");
    EXPECT_EQ(browser().lstManazer()->SelectedPosition(), 0); // filled again all the same
    EXPECT_FALSE(window->Progress().isVisible());
}

TEST_F(EditTest, NoToTheDeleteQuestionChangesNothing) {
    StartOn(FolderItems(), 5);
    SelectEntry("other.txt");
    // A No to the first question ends the command, and the list keeps F and other.txt.
    prompt.messageAnswers << QMessageBox::No;
    actions().mnuDelete->trigger();
    EXPECT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(record().items.LiveItemCount(), 10u);
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(EditTest, DeletingFromTheListRefillsIt) {
    StartOn(FolderItems(), 5);
    EnterFolder("F");
    SelectEntry("S2");
    actions().mnuDelete->trigger();
    ASSERT_EQ(prompt.messages.size(), 2);
    ExpectAsked(prompt.messages[0], DeleteQuestion("S2"));
    std::vector<std::string> texts;
    for (const FolderEntry& entry : entries()) {
        texts.push_back(entry.text);
    }
    // The list is filled again from the tree after S2 and its file go, which is 10 - 2 = 8 live
    // items. Entries keep the order the refill gives them.
    EXPECT_EQ(texts, (std::vector<std::string>{"..", "S3", "S1", "a.txt"}));
    EXPECT_EQ(record().items.LiveItemCount(), 8u);
}

// A record from a damaged file: Y is placed beside X, itself placed beside W, so the tree
// holds all three under the root. Deleting X moves Y onto W with "4"; deleting W then takes Y,
// which the tree shows outside W's branch.
TEST_F(EditTest, DeletingFromADisorderedRecordKeepsTheTreeViewInStep) {
    // The three folders W, X and Y all hang under the root, as the check after this confirms.
    StartOn(
        {MakeItem(0, "/cd/", "/cd/", false, "", ""), MakeItem(1, "W", "/cd/", false, "x 0", "4"),
         MakeItem(2, "X", "/cd/", false, "x 1", "0"), MakeItem(3, "Y", "/cd/", false, "x 2", "0"),
         MakeItem(4, "y.txt", "/cd/Y/", true, "x 3", "4")},
        1);
    ASSERT_EQ(browser().Tree()->rowCount(browser().Tree()->IndexOfRow(0)), 3);
    WatchTreeModel();
    // These persistent indexes are kept on Y and its file. They must survive the deletion of X,
    // when Y is moved onto W, and become invalid when W is deleted.
    const QPersistentModelIndex y(browser().Tree()->IndexOfRow(3));
    const QPersistentModelIndex yFile(browser().Tree()->IndexOfRow(4));
    SelectNode(2);
    actions().mnuDelete->trigger();
    EXPECT_TRUE(y.isValid());
    SelectNode(1);
    actions().mnuDelete->trigger();
    // The view holds no index of a removed node.
    EXPECT_FALSE(y.isValid());
    EXPECT_FALSE(yFile.isValid());

    // X holds nothing, so deleting it asks one question. Deleting W then asks the delete question
    // and the non-empty question, which makes three. Only the root is left.
    ASSERT_EQ(prompt.messages.size(), 3);
    ExpectAsked(prompt.messages[2], kNonEmptyQuestion);
    EXPECT_EQ(record().items.LiveItemCount(), 1u);
    EXPECT_EQ(record().tree.NodeCount(), 1u);
    EXPECT_EQ(browser().Tree()->rowCount(browser().Tree()->IndexOfRow(0)), 0);
}

struct CommentCase {
    const char* name;
    QString typed;
    // An empty value here stands for the "-" that the box and the record show when no comment is
    // stored.
    std::string stored; // empty: nothing stored, the comment stays "-"
    QString counter;
    QString message; // empty: none
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const CommentCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture is combined with the gtest parameter interface, so each CommentCase runs on a
// freshly started window.
class CommentTest : public EditTest, public ::testing::WithParamInterface<CommentCase> {};

TEST_P(CommentTest, StoreKeepsTheLimitAndTheCatalogueLineEnds) {
    const CommentCase& c = GetParam();
    StartOn(FolderItems(), 1);
    SelectNode(9);
    // Setting the text updates the counter label and the changed flag at once. Both are checked
    // before Command1 in Frame2 stores the comment.
    Find<QPlainTextEdit>("txtComment")->setPlainText(c.typed);
    EXPECT_EQ(Find<QLabel>("lblZnaky")->text(), c.counter);
    EXPECT_TRUE(window->Edits().bolTxtChange());
    FindIn<QPushButton>(Find<QWidget>("Frame2"), "Command1")->click();

    EXPECT_EQ(record().items[9].comment(), c.stored.empty() ? "-" : c.stored);
    if (c.message.isEmpty()) {
        EXPECT_TRUE(prompt.messages.isEmpty());
    } else {
        ASSERT_EQ(prompt.messages.size(), 1);
        ExpectAsked(prompt.messages[0], {c.message, "Chyba", QMessageBox::NoIcon});
        // A refused comment is left in the box as typed, so the user can shorten it. The record
        // keeps "-".
        EXPECT_EQ(Find<QPlainTextEdit>("txtComment")->toPlainText(), c.typed);
    }
}

std::string Repeated(const char* text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommentTest,
    ::testing::Values(
        CommentCase{"Longest", QString(2000, QChar(u'č')), Repeated("č", 2000), "Délka 2000 / 2000",
                    ""},
        CommentCase{"OneTooLong", QString(2001, 'a'), "", "Délka 2001 / 2000",
                    "Komentář je příliš dlouhý... (maximálně 2000 znaků, nyní je 2001). "},
        CommentCase{"LineEndsCountTwice", QString(1000, 'a') + "\n" + QString(999, 'a'), "",
                    "Délka 2001 / 2000",
                    "Komentář je příliš dlouhý... (maximálně 2000 znaků, nyní je 2001). "},
        CommentCase{"LinesStoredWithCrLf", "řádek\nřádek", "řádek\r\nřádek", "Délka 12 / 2000", ""},
        CommentCase{"Empty", "", "-", "Délka 0 / 2000", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, EmptyCommentBoxShowsTheDash) {
    StartOn(FolderItems(), 1);
    SelectNode(9);
    auto* box = Find<QPlainTextEdit>("txtComment");
    // An empty box also shows the dash after storing, not just the record.
    box->setPlainText("");
    FindIn<QPushButton>(Find<QWidget>("Frame2"), "Command1")->click();
    EXPECT_EQ(box->toPlainText(), "-");
}

TEST_F(EditTest, ClearButtonStoresTheDashAtOnce) {
    std::vector<CdItem> items = FolderItems();
    items[9].comment = "starý\r\nkomentář";
    StartOn(items, 5);
    SelectEntry("other.txt");
    // Clicking the entry loads its comment into the box, where CRLF is shown as a plain line
    // break.
    browser().ListClicked();
    auto* box = Find<QPlainTextEdit>("txtComment");
    EXPECT_EQ(box->toPlainText(), "starý\nkomentář");
    // Command3 stores the dash immediately, without going through Command1.
    Find<QPushButton>("Command3")->click();
    EXPECT_EQ(record().items[9].comment(), "-");
    EXPECT_EQ(box->toPlainText(), "-");
}

TEST_F(EditTest, UnchangedBoxShowsTheStoredCommentAgain) {
    std::vector<CdItem> items = FolderItems();
    items[9].comment = "první\r\ndruhý";
    StartOn(items, 1);
    SelectNode(9);
    auto* box = Find<QPlainTextEdit>("txtComment");
    box->setPlainText("rozepsaný text");
    QFocusEvent focusIn(QEvent::FocusIn);
    // A focus-in while the box holds text clears the changed flag. Storing then shows the stored
    // comment again instead of the unfinished text, and saves nothing new.
    QApplication::sendEvent(box, &focusIn);
    EXPECT_FALSE(window->Edits().bolTxtChange());
    FindIn<QPushButton>(Find<QWidget>("Frame2"), "Command1")->click();

    EXPECT_EQ(box->toPlainText(), "první\ndruhý");
    EXPECT_EQ(record().items[9].comment(), "první\r\ndruhý");
    EXPECT_TRUE(prompt.messages.isEmpty());

    // Storing the shown comment as it stands keeps its line ends.
    EXPECT_TRUE(window->Edits().bolTxtChange());
    FindIn<QPushButton>(Find<QWidget>("Frame2"), "Command1")->click();
    // Storing the shown text turns its line breaks back into CRLF, so the record stays as it was.
    EXPECT_EQ(record().items[9].comment(), "první\r\ndruhý");
}

} // namespace
} // namespace kartotex
