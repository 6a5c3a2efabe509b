// The file types editor: its two states, what each command writes to Asociace.idx, and what it
// refuses to store.

#include "support/AppFixture.h"
#include "support/FileChangeFaults.h"

#include "core/app/Messages.h"
#include "core/filetypes/FileTypeEdit.h"
#include "gui/filetypes/Form9.h"
#include "gui/shared/Pictures.h"
#include "platform/LocalPath.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace kartotex {
namespace {

// Opens the file types editor (Form9) through the main window's menu and reaches its controls by
// object name. `editor` is valid only after Open.
class FileTypesEditorTest : public AppFixture {
  protected:
    // Open may be called again after the editor has closed. The window starts only once, but each
    // call triggers the menu entry and looks the form up anew, so tests that close the editor must
    // call Open before any Control.
    Form9& Open() {
        if (!window) {
            StartWindow();
        }
        window->Actions().mnuAsoc->trigger();
        editor = FindIn<Form9>(window.get(), "Form9");
        return *editor;
    }
    // Searches inside the current editor only, so it depends on Open having set `editor`.
    template <typename T> T* Control(const char* name) { return FindIn<T>(editor, name); }
    QTreeWidget* List() { return Control<QTreeWidget>("ListView1"); }
    void Press(const char* button) {
        QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
    }
    // The ASSERT returns from this helper only, not from the test, so a missing row is reported
    // here and the test goes on.
    void ClickRow(int row) {
        QTreeWidgetItem* item = List()->topLevelItem(row);
        ASSERT_NE(item, nullptr) << row;
        // The row is scrolled into view first so its rectangle lies inside the viewport; a click
        // on a row off screen would miss it. Clicking the viewport goes through the same path as a
        // user's click, so the editor's selection handling runs.
        List()->scrollToItem(item);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          List()->visualItemRect(item).center());
    }
    // Returns -1 with no selection, else the top-level index of the first selected item.
    int SelectedRow() {
        const QList<QTreeWidgetItem*> selected = List()->selectedItems();
        return selected.isEmpty() ? -1 : List()->indexOfTopLevelItem(selected.first());
    }
    // Reads Asociace.idx back through the core reader rather than the editor, so the checks see
    // what is actually on disk.
    std::vector<FileTypeEntry> FileRows() const {
        FileTypeTable table;
        ReadFileTypes(LocalPath(DataPath("Asociace.idx")), table);
        return table.rows;
    }
    // Starts an edit of `row` with the given texts; the picture stays.
    void Edit(int row, const QString& extension, const QString& description) {
        // The texts are set after cmdUpravit because the line edits are shown only in the editing
        // state. Nothing is stored until cmdUpravit is pressed a second time.
        ClickRow(row);
        Press("cmdUpravit");
        Control<QLineEdit>("txtPripona")->setText(extension);
        Control<QLineEdit>("txtComment")->setText(description);
    }
    QImage ShownPicture() { return Control<QLabel>("Image1")->pixmap().toImage(); }
    // Renders the type picture at 48×48 so it can be compared pixel for pixel with the pixmap
    // Image1 shows.
    static QImage Picture(int index) { return TypePicture(index).pixmap(QSize(48, 48)).toImage(); }

    // Which controls each state offers.
    void ExpectEditing(bool editing) {
        // isVisibleTo(editor) judges visibility relative to the form, so the check holds whether
        // or not the form itself is shown.
        EXPECT_EQ(editor->Editing(), editing);
        EXPECT_EQ(Control<QLabel>("lblPripona")->isVisibleTo(editor), !editing);
        EXPECT_EQ(Control<QLabel>("lblComment")->isVisibleTo(editor), !editing);
        EXPECT_EQ(Control<QLineEdit>("txtPripona")->isVisibleTo(editor), editing);
        EXPECT_EQ(Control<QLineEdit>("txtComment")->isVisibleTo(editor), editing);
        // The picture scroll bar and cmdZpet work only while editing. The list and the new, delete
        // and defaults buttons work only while browsing.
        EXPECT_EQ(Control<QScrollBar>("Tahlo")->isEnabled(), editing);
        EXPECT_EQ(List()->isEnabled(), !editing);
        for (const char* browsingOnly : {"cmdNovy", "cmdSmazat", "Command1"}) {
            EXPECT_EQ(Control<QPushButton>(browsingOnly)->isEnabled(), !editing) << browsingOnly;
        }
        EXPECT_EQ(Control<QPushButton>("cmdZpet")->isEnabled(), editing);
    }

    Form9* editor = nullptr;
};

const std::vector<FileTypeEntry>& Defaults() {
    return DefaultFileTypes();
}

// The default table has 16 rows, and row 7 is "htm".
TEST_F(FileTypesEditorTest, OpensOnTheFileInTheBrowsingState) {
    Form9& form = Open();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isModal());
    EXPECT_EQ(form.windowTitle(), "Typy souborů");
    ASSERT_EQ(List()->topLevelItemCount(), 16);
    EXPECT_EQ(List()->headerItem()->text(0), "Ext");
    EXPECT_EQ(List()->headerItem()->text(1), "Popis");
    EXPECT_EQ(List()->topLevelItem(7)->text(0), "htm");
    EXPECT_EQ(List()->topLevelItem(7)->text(1), "Html dokument (www stránka)");
    ExpectEditing(false);
    EXPECT_EQ(Control<QPushButton>("cmdUpravit")->text(), "&Upravit");
    // Pictures 4 to 15 are the ones offered. Clicking row 12 ("mid") moves the bar to that row's
    // picture, 6.
    EXPECT_EQ(Control<QScrollBar>("Tahlo")->minimum(), 4);
    EXPECT_EQ(Control<QScrollBar>("Tahlo")->maximum(), 15);
    EXPECT_TRUE(Control<QPushButton>("Command5")->isDefault());

    ClickRow(12);
    EXPECT_EQ(Control<QLabel>("lblPripona")->text(), "mid");
    EXPECT_EQ(Control<QLabel>("lblComment")->text(), "MIDI sekvence");
    EXPECT_EQ(Control<QScrollBar>("Tahlo")->value(), 6);
    EXPECT_EQ(ShownPicture(), Picture(6));
}

TEST_F(FileTypesEditorTest, AnEditThatKeepsItsExtensionStoresTheNewDescription) {
    Open();
    Edit(0, "mp3", "Hudba");
    ExpectEditing(true);
    EXPECT_EQ(Control<QPushButton>("cmdUpravit")->text(), "Uložit");
    // The second press stores the edit and leaves the editing state.
    Press("cmdUpravit");

    EXPECT_TRUE(prompt.messages.isEmpty());
    ExpectEditing(false);
    // The button is expected as "&Upravit" when the editor opens, but as "Upravit" after an edit
    // ends.
    EXPECT_EQ(Control<QPushButton>("cmdUpravit")->text(), "Upravit");
    std::vector<FileTypeEntry> expected = Defaults();
    expected[0].Description = "Hudba";
    EXPECT_EQ(FileRows(), expected);
    // The first 17 bytes are extension, description and picture index, each ended by CRLF, with
    // the index written as " 6 ".
    EXPECT_EQ(ReadFile("Asociace.idx").substr(0, 17), "mp3\r\nHudba\r\n 6 \r\n");
    EXPECT_EQ(List()->topLevelItem(0)->text(1), "Hudba");
    EXPECT_EQ(SelectedRow(), 0);

    // Changing the extension of the same row is accepted, since no other row has "mp2".
    Edit(0, "mp2", "Hudba");
    Press("cmdUpravit");
    EXPECT_EQ(FileRows()[0].Extension, "mp2");
}

TEST_F(FileTypesEditorTest, AnExtensionTheFileCannotHoldOrAnotherRowHasIsRefused) {
    Open();
    const std::string before = ReadFile("Asociace.idx");
    // "WMA" is refused while the defaults hold "wma", so the duplicate check ignores case. A
    // comma, a leading quote or a leading space is refused even though no row holds such an
    // extension.
    const std::pair<const char*, const char*> cases[] = {
        {"WMA", "Takováto přípona již v seznamu existuje..."},
        {"og,g", "Přípona nesmí obsahovat čárku."},
        {"\"ogg\"", "Přípona nesmí začínat mezerou ani uvozovkami."},
        {" ogg", "Přípona nesmí začínat mezerou ani uvozovkami."},
    };
    // Each case ends with cmdZpet back in the browsing state, so the next Edit can click a row.
    for (const auto& [extension, message] : cases) {
        SCOPED_TRACE(extension);
        // The messages are cleared so the size check counts only this case's message.
        prompt.messages.clear();
        Edit(0, QString::fromUtf8(extension), "Hudba");
        Press("cmdUpravit");
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8(message));
        EXPECT_EQ(prompt.messages[0].title, "Chyba");
        EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Information);
        EXPECT_EQ(prompt.messages[0].buttons, QMessageBox::Ok);
        ExpectEditing(true);
        EXPECT_EQ(ReadFile("Asociace.idx"), before);
        Press("cmdZpet"); // nothing changed, so nothing is written
        EXPECT_EQ(ReadFile("Asociace.idx"), before);
    }
}

TEST_F(FileTypesEditorTest, AddedRowsAreWrittenOnlyWhenStored) {
    Open();
    const std::string before = ReadFile("Asociace.idx");
    // Each press adds a row at the end and selects it. Row 16 shows "Nová" and row 17 "Zde vložte
    // popis", and the file stays as before.
    Press("cmdNovy");
    Press("cmdNovy");
    ASSERT_EQ(List()->topLevelItemCount(), 18);
    EXPECT_EQ(List()->topLevelItem(16)->text(0), "Nová");
    EXPECT_EQ(List()->topLevelItem(17)->text(1), "Zde vložte popis");
    EXPECT_EQ(SelectedRow(), 17);
    EXPECT_EQ(ReadFile("Asociace.idx"), before);

    Press("Command2"); // Storno
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(ReadFile("Asociace.idx"), before);
    // Reopening reads the file again, so the rows discarded by Storno are gone: 16 rows.
    Open();
    EXPECT_EQ(List()->topLevelItemCount(), 16);

    // Leaving an edit writes the table, the added row with it.
    Press("cmdNovy");
    // Entering and leaving an edit on the new row writes the whole table, so the added row appears
    // in the file as NewFileTypeRow.
    Press("cmdUpravit");
    Press("cmdZpet");
    ExpectEditing(false);
    std::vector<FileTypeEntry> expected = Defaults();
    expected.push_back(NewFileTypeRow());
    EXPECT_EQ(FileRows(), expected);
}

TEST_F(FileTypesEditorTest, DeletingMovesTheLaterRowsUp) {
    Open();
    ClickRow(0);
    Press("cmdSmazat");
    // Deleting writes the file at once, without a separate store.
    std::vector<FileTypeEntry> expected(Defaults().begin() + 1, Defaults().end());
    EXPECT_EQ(FileRows(), expected);
    EXPECT_EQ(List()->topLevelItem(0)->text(0), "wma");

    // After the first deletion 15 rows remain, so row 14 is the last one.
    ClickRow(14);
    Press("cmdSmazat");
    expected.pop_back();
    EXPECT_EQ(FileRows(), expected);
    EXPECT_EQ(List()->topLevelItemCount(), 14);
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(FileTypesEditorTest, DefaultsReplaceTheTableOnlyWhenConfirmed) {
    Open();
    ClickRow(3);
    Press("cmdSmazat");
    // The answer is queued before the press, because the question is asked during the press.
    prompt.messageAnswers.enqueue(QMessageBox::No);
    Press("Command1");
    ASSERT_EQ(prompt.messages.size(), 1);
    const MessageRequest& question = prompt.messages[0];
    EXPECT_EQ(question.text, "Opravdu si přejete smazat aktuální seznam a načíst místo něj výchozí "
                             "typy souborů?");
    EXPECT_EQ(question.title, "Výchozí přípony");
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    // The deletion of row 3 was written already, and "No" leaves those 15 rows alone.
    EXPECT_EQ(FileRows().size(), 15u);

    prompt.messageAnswers.enqueue(QMessageBox::Yes);
    Press("Command1");
    EXPECT_EQ(FileRows(), Defaults());
    // The start of the file is compared as raw bytes, so the encoding of the description on disk
    // is checked too. The picture index is expected here as "6", without spaces.
    EXPECT_EQ(ReadFile("Asociace.idx").substr(0, 26), "mp3\r\nZvukov\xE1 nahr\xE1vka\r\n6\r\n");
    ASSERT_EQ(List()->topLevelItemCount(), 16);
    // Row 3 is "bat" again, so the deleted row came back with the defaults.
    EXPECT_EQ(List()->topLevelItem(3)->text(0), "bat");
}

TEST_F(FileTypesEditorTest, FindSelectsByTheStartOfTheExtensionAndLeavesTheFrame) {
    Open();
    auto* find = Control<QLineEdit>("txtFind");
    // Each step replaces the search text, and the first row whose extension starts with it is
    // selected. "h" selects 7 (htm), "t" selects 5, and "tm" stays on 5. An empty text selects row
    // 0, and "MPE" selects 11, so case is ignored.
    const std::pair<const char*, int> steps[] = {
        {"h", 7}, {"t", 5}, {"tm", 5}, {"", 0}, {"MPE", 11}};
    for (const auto& [text, row] : steps) {
        find->setText(QString::fromLatin1(text));
        EXPECT_EQ(SelectedRow(), row) << text;
    }
    // A selection made by the search leaves the detail label empty, unlike a click.
    EXPECT_EQ(Control<QLabel>("lblPripona")->text(), "");
}

TEST_F(FileTypesEditorTest, ThePictureScrollBarChangesTheRowOnlyWhenStored) {
    Open();
    Edit(9, "avi", "Video sekvence");
    auto* Tahlo = Control<QScrollBar>("Tahlo");
    // Values outside 4 to 15 are clamped to the nearest end.
    Tahlo->setValue(20);
    EXPECT_EQ(Tahlo->value(), 15);
    Tahlo->setValue(0);
    EXPECT_EQ(Tahlo->value(), 4);
    Tahlo->setValue(9);
    EXPECT_EQ(ShownPicture(), Picture(9));
    // The picture is shown at once, but the file keeps the row's old picture 7 until the edit is
    // stored.
    EXPECT_EQ(FileRows()[9].ImageIndex, 7);
    Press("cmdUpravit");
    EXPECT_EQ(FileRows()[9].ImageIndex, 9);
}

// A hand-made file may hold pictures 1 to 3, which are no file type's: the editor offers the
// nearest type picture and leaves the file alone until the row is stored.
TEST_F(FileTypesEditorTest, AHandMadePictureIsOfferedAsATypePictureWithoutRewritingTheFile) {
    // Picture 2 lies below the offered range 4 to 15, so the bar clamps to 4 and picture 4 is
    // shown.
    const std::string handMade = "iso\r\nObraz disku\r\n2\r\nmp3\r\nHudba\r\n6\r\n";
    WriteFile("Asociace.idx", handMade);
    Open();
    ClickRow(0);
    EXPECT_EQ(Control<QScrollBar>("Tahlo")->value(), 4);
    EXPECT_EQ(ShownPicture(), Picture(4));
    Press("Command5"); // Ok: nothing changed
    EXPECT_EQ(ReadFile("Asociace.idx"), handMade);

    Open();
    // Storing the row writes the offered picture 4 in place of the hand-made 2.
    Edit(0, "iso", "Obraz CD");
    Press("cmdUpravit");
    EXPECT_EQ(FileRows()[0], (FileTypeEntry{"iso", "Obraz CD", 4}));
}

TEST_F(FileTypesEditorTest, EnterInTheDescriptionHidesTheEditorWithTheEditStillUnderWay) {
    Open();
    Edit(5, "text", "Prostý text");
    // Return in the description closes the editor, and the table is written without the edit that
    // is still open.
    QTest::keyClick(Control<QLineEdit>("txtComment"), Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(FileRows(), Defaults()); // the table was written as it was, without the edit

    // The reopened editor is still editing, with both texts kept. Storing then keeps the row's own
    // picture, 13.
    Open();
    ExpectEditing(true);
    EXPECT_EQ(Control<QLineEdit>("txtPripona")->text(), "text");
    EXPECT_EQ(Control<QLineEdit>("txtComment")->text(), "Prostý text");
    Press("cmdUpravit");
    EXPECT_EQ(FileRows()[5], (FileTypeEntry{"text", "Prostý text", 13}));
}

TEST_F(FileTypesEditorTest, AFailedWriteIsToldAndChangesNothing) {
    Open();
    const std::string before = ReadFile("Asociace.idx");
    Edit(0, "mp3", "Hudba");
    // The fault is armed just before the store and disarmed right after, so later writes in the
    // test run normally.
    test::FileChangeFaults::Arm(1, test::FileChangeFaults::Fault::Fail);
    Press("cmdUpravit");
    test::FileChangeFaults::Disarm();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8(kFileTypesNotWritten));
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    ExpectEditing(true);
    // The file, the list text and the editing state all stay as they were before the failed write.
    EXPECT_EQ(ReadFile("Asociace.idx"), before);
    EXPECT_EQ(List()->topLevelItem(0)->text(1), "Zvuková nahrávka");
}

TEST_F(FileTypesEditorTest, ADamagedFileIsToldAndNotRewrittenUnlessTheTableChanges) {
    // "šest" stands where the picture number belongs. Only the row before it is read, as the
    // one-row list shows.
    const std::string damaged = "mp3\r\nHudba\r\n6\r\nwav\r\nZvuk\r\nšest\r\n";
    WriteFile("Asociace.idx", damaged);
    // The window is started here so the messages from start can be cleared. The damage message
    // must then come from opening the editor, and Open does not restart the window.
    StartWindow();
    prompt.messages.clear();
    Open();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8(messages::kFileTypesDamaged));
    ASSERT_EQ(List()->topLevelItemCount(), 1);
    Press("Command5");
    // Ok with an unchanged table leaves the damaged file as it was.
    EXPECT_EQ(ReadFile("Asociace.idx"), damaged);
}

} // namespace
} // namespace kartotex
