/*
 * Tests how the browse window starts, sends and copies the files of a record whose medium is a
 * temporary folder on disk. The fixture makes real files for a record "Hudba", plus one catalogued
 * file that is absent. It starts the window in tree (1) or list (5) layout, optionally with a
 * send-to folder in the settings. Tests fill the fixture's prompt with answers before they trigger
 * an action, then read back the messages asked, the folders prompted and the URLs opened.
 * `whileAsking` runs while a question is up, so a test can change the disk or press buttons in the
 * middle of a question.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include "gui/browse/CopyProgressDialog.h"
#include "gui/browse/FolderListModel.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/ItemController.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/TreeModel.h"
#include "gui/shared/MainActions.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <filesystem>

namespace kartotex {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;

// Compares all four parts, so a message with the right words but another icon or set of buttons
// still fails.
void ExpectAsked(const MessageRequest& asked, const MessageRequest& expected) {
    EXPECT_EQ(asked.text, expected.text);
    EXPECT_EQ(asked.title, expected.title);
    EXPECT_EQ(asked.icon, expected.icon);
    EXPECT_EQ(asked.buttons, expected.buttons);
}

// The question asked when a catalogued file cannot be found on disk, naming the record, e.g.
// "Hudba". The tests below show that OK looks again and Cancel gives up.
MessageRequest MediumRequest(const QString& name) {
    return {"Soubor nelze najít\n\nVložte médium s označením " + name + " do mechaniky...",
            "Nelze spustit", QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel};
}

// A record "Hudba" of the folder `medium`/CD:
//   0 CD/   1 song.mp3   2 Album   3 track.txt (in Album)   4 gone.txt (not on the medium)
class ItemFilesTest : public AppFixture {
  protected:
    // Members are initialised in declaration order, so `medium` exists before `cd` is computed
    // from it.
    test::TempFolder medium;
    test::TempFolder target;
    fs::path cd = medium / "CD";

    // Only items 1 to 3 get real files; gone.txt stays missing until a test writes it.
    void SetUp() override {
        fs::create_directories(cd / "Album");
        test::WriteFile(cd / "song.mp3", "song");
        test::WriteFile(cd / "Album/track.txt", "track");
    }

    Form1& StartOn(int viewMode, const QString& sendTo = {}) {
        const std::string root = cd.string() + "/";
        CatalogueBuilder catalogue;
        // Every location ends in "/" like `root`. track.txt carries "x 2" where the entries
        // directly under the root carry "x 0", matching the row of the folder that holds each one.
        catalogue.Add("Hudba", {MakeItem(0, root, root, false, "", ""),
                                MakeItem(1, "song.mp3", root, true, "x 0", "4"),
                                MakeItem(2, "Album", root, false, "x 0", "4"),
                                MakeItem(3, "track.txt", root + "Album/", true, "x 2", "4"),
                                MakeItem(4, "gone.txt", root, true, "x 0", "4")});
        catalogue.WriteTo(DataHomePath());
        settings.Write("Kartotex", "Preference", "Layout", QString::number(viewMode));
        // With no `sendTo`, TempDir stays unset, which is the case
        // WithoutASendToFolderTheUserIsToldToSetOne relies on.
        if (!sendTo.isEmpty()) {
            settings.Write("Kartotex", "Global", "TempDir", sendTo);
        }
        Form1& form = StartWindow();
        form.show();
        return form;
    }
    // SbarPanel2 is where the outcome of a send is reported.
    QString Status() { return Find<QLabel>("SbarPanel2")->text(); }
    // Opened files are compared as URL strings, so the expected path goes through the same
    // conversion.
    QString Url(const fs::path& file) {
        return QUrl::fromLocalFile(QString::fromStdString(file)).toString();
    }
};

TEST_F(ItemFilesTest, MissingFileAsksForTheMediumAfterEveryOkUntilCancel) {
    StartOn(1);
    SelectNode(4);
    // The file stays missing, so each OK makes it look again and ask again: three answers give
    // three identical questions, and Cancel ends with nothing opened.
    prompt.messageAnswers << QMessageBox::Ok << QMessageBox::Ok << QMessageBox::Cancel;
    actions().MnuStart->trigger();
    ASSERT_EQ(prompt.messages.size(), 3);
    for (const MessageRequest& asked : prompt.messages) {
        ExpectAsked(asked, MediumRequest("Hudba"));
    }
    EXPECT_TRUE(prompt.opened.isEmpty());
}

TEST_F(ItemFilesTest, InsertingTheMediumAndPressingOkOpensTheFile) {
    StartOn(1);
    SelectNode(4);
    // The file appears during the first question, so that OK finds it and opens it without asking
    // a second time.
    prompt.whileAsking = [this] { test::WriteFile(cd / "gone.txt", "back"); };
    prompt.messageAnswers << QMessageBox::Ok;
    actions().MnuStart->trigger();
    EXPECT_EQ(prompt.messages.size(), 1);
    ASSERT_EQ(prompt.opened.size(), 1);
    EXPECT_EQ(prompt.opened[0].toString(), Url(cd / "gone.txt"));
}

// The medium is there: asking for it again would send the user looking for a disc in the drive.
TEST_F(ItemFilesTest, AFileNoApplicationOpensIsToldWithItsPathNotAskedForAsAMedium) {
    StartOn(1);
    SelectNode(1);
    // The file exists but opening it fails. One open attempt is made, and then a warning names the
    // full path instead of asking for the medium.
    prompt.openSucceeds = false;
    actions().MnuStart->trigger();
    EXPECT_EQ(prompt.opened.size(), 1);
    ASSERT_EQ(prompt.messages.size(), 1);
    const QString path = QString::fromStdString((cd / "song.mp3").string());
    ExpectAsked(prompt.messages[0],
                {"Pro soubor '" + path + "' se nepodařilo spustit žádnou aplikaci.",
                 "Nelze spustit", QMessageBox::Warning, QMessageBox::Ok});
}

TEST_F(ItemFilesTest, TreeStartsFilesAndLeavesFoldersToTheTree) {
    StartOn(1);
    QTreeView* tree = window->Browser().Strom();
    // A double click on the folder node (row 2) opens nothing; on the file node (row 1) it opens
    // the file's URL and asks nothing.
    SelectNode(2);
    emit tree->doubleClicked(tree->currentIndex());
    EXPECT_TRUE(prompt.opened.isEmpty());
    SelectNode(1);
    emit tree->doubleClicked(tree->currentIndex());
    ASSERT_EQ(prompt.opened.size(), 1);
    EXPECT_EQ(prompt.opened[0].toString(), Url(cd / "song.mp3"));
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(ItemFilesTest, ListStartsAFileEntryAndEntersAFolderEntry) {
    StartOn(5);
    // In the list, starting a folder entry enters it, so track.txt is found among Album's entries
    // afterwards and its URL includes Album/.
    SelectEntry("Album");
    actions().MnuStart->trigger();
    EXPECT_TRUE(prompt.opened.isEmpty());
    SelectEntry("track.txt"); // the list now shows Album
    window->Browser().ListActivated();
    ASSERT_EQ(prompt.opened.size(), 1);
    EXPECT_EQ(prompt.opened[0].toString(), Url(cd / "Album/track.txt"));
}

TEST_F(ItemFilesTest, EnterThatCommitsANewLabelStartsNothing) {
    StartOn(5);
    SelectEntry("song.mp3");
    actions().RenameItem->trigger();
    auto* editor =
        window->Browser().lstManazer()->VisibleView()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Píseň");
    QTest::keyClick(editor, Qt::Key_Return);
    // Posted events are delivered first, so the edit has reached the record before it is checked.
    // Return must have committed the name only and not also started the entry.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window->CurrentRecord().items[1].displayText(), "Píseň");
    EXPECT_TRUE(prompt.opened.isEmpty());
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(ItemFilesTest, SendsAFileAFolderAndTheRecordRoot) {
    // "into" does not exist under `target`; the first send creates it.
    const QString destination = QString::fromStdString((target / "into").string());
    StartOn(1, destination);
    SelectNode(1);
    actions().mnuSendToTemp->trigger();
    EXPECT_EQ(FileBytes(target / "into/song.mp3"), "song");
    EXPECT_EQ(Status(), "Odesláno...");

    SelectNode(2);
    // The status is cleared, so the next check sees what this second send wrote.
    window->ShowStatus({});
    actions().itemButtons.download->trigger();
    EXPECT_EQ(FileBytes(target / "into/Album/track.txt"), "track");
    EXPECT_EQ(Status(), "Odesláno...");

    // Row 0 is the record root. mnuListtuj asks for a folder and copies the root under its own
    // name, CD, keeping Album inside it.
    SelectNode(0);
    prompt.folderAnswers << QString::fromStdString((target / "chosen").string());
    actions().mnuListtuj->trigger();
    EXPECT_EQ(prompt.folderPrompts, QStringList{"Vyberte cílovou složku"});
    EXPECT_EQ(FileBytes(target / "chosen/CD/Album/track.txt"), "track");
    EXPECT_EQ(FileBytes(target / "chosen/CD/song.mp3"), "song");
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(ItemFilesTest, ListStyleSendsTheSelectedEntry) {
    // In list layout the selected list entry is sent, and it goes straight into `target`.
    StartOn(5, QString::fromStdString(target.path().string()));
    SelectEntry("song.mp3");
    actions().mnuSendToTemp->trigger();
    EXPECT_EQ(FileBytes(target / "song.mp3"), "song");
}

TEST_F(ItemFilesTest, MissingFileAsksOnceThenTheCopyNamesItsFailure) {
    StartOn(1, QString::fromStdString(target.path().string()));
    window->ShowStatus({});
    SelectNode(4);
    // Cancelling the medium question sends nothing and leaves the cleared status empty.
    prompt.messageAnswers << QMessageBox::Cancel;
    actions().mnuSendToTemp->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    ExpectAsked(prompt.messages[0], MediumRequest("Hudba"));
    EXPECT_EQ(Status(), "");

    prompt.messages.clear();
    // The first OK lets the copy go ahead although gone.txt is still absent. The copy then fails
    // and shows a warning, which takes the second OK. The status reports the failure and `target`
    // stays empty.
    prompt.messageAnswers << QMessageBox::Ok << QMessageBox::Ok;
    actions().mnuSendToTemp->trigger();
    ASSERT_EQ(prompt.messages.size(), 2);
    const std::string missing = (cd / "gone.txt").string();
    ExpectAsked(prompt.messages[1], {QString::fromStdString("Nelze číst „" + missing +
                                                            "“: soubor nebo složka neexistuje."),
                                     "Nelze kopírovat", QMessageBox::Warning, QMessageBox::Ok});
    EXPECT_EQ(Status(), "Odesílání se nezdařilo.");
    EXPECT_TRUE(fs::is_empty(target.path()));
}

TEST_F(ItemFilesTest, AnExistingFileIsKeptOrReplacedAsAnswered) {
    StartOn(1, QString::fromStdString(target.path().string()));
    test::WriteFile(target / "song.mp3", "old");
    SelectNode(1);
    // No keeps the older file, and the status counts it among the kept files (1). Yes on the next
    // send replaces it.
    prompt.messageAnswers << QMessageBox::No;
    actions().mnuSendToTemp->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    const QString existing = QString::fromStdString((target / "song.mp3").string());
    ExpectAsked(
        prompt.messages[0],
        {"Soubor „" + existing + "“ již existuje.\n\nPřejete si jej nahradit kopírovaným souborem?",
         "Nahradit soubor", QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Cancel});
    EXPECT_EQ(FileBytes(target / "song.mp3"), "old");
    EXPECT_EQ(Status(), "Odesláno, ponechané soubory v cíli: 1");

    prompt.messageAnswers << QMessageBox::Yes;
    actions().mnuSendToTemp->trigger();
    EXPECT_EQ(FileBytes(target / "song.mp3"), "song");
    EXPECT_EQ(Status(), "Odesláno...");
}

TEST_F(ItemFilesTest, CancelInTheProgressWindowStopsTheCopy) {
    StartOn(1, QString::fromStdString(target.path().string()));
    // An older Album/track.txt in the target makes sending Album ask whether to replace it.
    fs::create_directories(target / "Album");
    test::WriteFile(target / "Album/track.txt", "old");
    SelectNode(2);
    // While the question is up, the user also presses "Zrušit" of the progress window.
    prompt.whileAsking = [this] {
        auto* progress = FindIn<CopyProgressDialog>(window.get(), "CopyProgressDialog");
        EXPECT_TRUE(progress->isVisible());
        FindIn<QPushButton>(progress, "cmdCancel")->click();
    };
    // Yes is answered only after the progress window's cancel was pressed, so the copy still stops
    // and the old file stays.
    prompt.messageAnswers << QMessageBox::Yes;
    actions().mnuSendToTemp->trigger();
    EXPECT_EQ(FileBytes(target / "Album/track.txt"), "old");
    EXPECT_EQ(Status(), "Odesílání bylo zrušeno.");
    EXPECT_FALSE(FindIn<CopyProgressDialog>(window.get(), "CopyProgressDialog")->isVisible());
}

TEST_F(ItemFilesTest, CancelAnswerStopsTheCopy) {
    StartOn(1, QString::fromStdString(target.path().string()));
    test::WriteFile(target / "song.mp3", "old");
    SelectNode(1);
    // Cancel to the replace question stops the whole send rather than only skipping the file.
    prompt.messageAnswers << QMessageBox::Cancel;
    actions().mnuSendToTemp->trigger();
    EXPECT_EQ(FileBytes(target / "song.mp3"), "old");
    EXPECT_EQ(Status(), "Odesílání bylo zrušeno.");
}

TEST_F(ItemFilesTest, WithoutASendToFolderTheUserIsToldToSetOne) {
    StartOn(1);
    window->ShowStatus({});
    // No TempDir, so the caption shows the placeholder and a send only tells the user to set a
    // folder.
    EXPECT_EQ(actions().mnuSendToTemp->text(), ".> Nedefinováno <");
    SelectNode(1);
    actions().mnuSendToTemp->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    ExpectAsked(prompt.messages[0],
                {"Nastavte prosím cílovou složku pro kopírování (možnosti programu)",
                 "Nelze kopírovat", QMessageBox::Information, QMessageBox::Ok});
    prompt.messages.clear();
    // No folder answer is queued, so the chooser counts as cancelled: one prompt, no message and
    // an unchanged status.
    actions().mnuListtuj->trigger(); // cancelled chooser
    EXPECT_EQ(prompt.folderPrompts.size(), 1);
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(Status(), "");
}

} // namespace
} // namespace kartotex
