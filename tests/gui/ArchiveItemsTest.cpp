/*
 * Checks that items the scan recorded inside a zip archive are neither opened nor sent, that the
 * user is told which archive holds them, that their properties name that archive, and that the
 * folder list enters the archive like a folder. Each test first calls StartOn, which puts a.zip
 * and plain.txt on a temporary medium, writes a one-record catalogue and the settings, and only
 * then starts the window. The tests then act through menu actions or direct calls and read what
 * `prompt` recorded: its messages and the files it opened. Told builds the exact message text
 * expected.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include "gui/browse/FolderListModel.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/Form5.h"
#include "gui/browse/ItemController.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/RunItemFile.h"
#include "gui/browse/TreeModel.h"
#include "gui/shared/MainActions.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <filesystem>

namespace kartotex {
namespace {

namespace fs = std::filesystem;

// A record "Archivy" of the folder `medium`/CD, whose archive a.zip the scan read as a folder:
//   0 CD/   1 a.zip   2 d (in a.zip)   3 e.txt (in a.zip/d)   4 plain.txt
class ArchiveItemsTest : public AppFixture {
  protected:
    // `medium` holds the real CD folder. `target` becomes the TempDir, so a send that got through
    // would leave something in it.
    test::TempFolder medium;
    test::TempFolder target;
    fs::path cd = medium / "CD";
    // `root` ends in "/" because item locations are written as `root + "a.zip/"`, and Told joins
    // `root` straight onto an item path.
    std::string root = cd.string() + "/";

    Form1& StartOn(int viewMode) {
        // Only a.zip and plain.txt exist on the disk. The folder d and e.txt exist only in the
        // record, so reaching them would take unpacking the archive.
        fs::create_directories(cd);
        test::WriteFile(cd / "a.zip", "zip");
        test::WriteFile(cd / "plain.txt", "plain");
        CatalogueBuilder catalogue;
        catalogue.Add("Archivy", {MakeItem(0, root, root, false, "", ""),
                                  MakeItem(1, "a.zip", root, true, "x 0", "4"),
                                  MakeItem(2, "d", root + "a.zip/", false, "x 1", "4"),
                                  MakeItem(3, "e.txt", root + "a.zip/d/", true, "x 2", "4"),
                                  MakeItem(4, "plain.txt", root, true, "x 0", "4")});
        // The catalogue and both settings are written before StartWindow so that the window loads
        // them when it starts.
        catalogue.WriteTo(DataHomePath());
        settings.Write("Kartotex", "Preference", "Layout", QString::number(viewMode));
        settings.Write("Kartotex", "Global", "TempDir",
                       QString::fromStdString(target.path().string()));
        Form1& form = StartWindow();
        form.show();
        return form;
    }
    // Told("a.zip/d/e.txt", "otevřít") yields a text naming root + "a.zip/d/e.txt" as the item and
    // root + "a.zip" as the archive.
    QString Told(const std::string& item, const char* what) const {
        return QString::fromStdString("Položka „" + root + item + "“ leží uvnitř archivu „" + root +
                                      "a.zip“.\n\nPoložku archivu nelze " + what +
                                      ", archiv se při scanu nerozbaluje. Otevřete nebo "
                                      "odešlete archiv sám.");
    }
};

TEST_F(ArchiveItemsTest, AFileInsideAnArchiveIsNotOpenedAndTheUserIsToldWhichArchive) {
    StartOn(1);
    SelectNode(3);
    actions().MnuStart->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, Told("a.zip/d/e.txt", "otevřít"));
    EXPECT_EQ(prompt.messages[0].title, "Položka v archivu");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Information);
    EXPECT_TRUE(prompt.opened.isEmpty());
    // The archive itself lies on the medium and opens.
    SelectNode(1);
    // The message count staying at 1 while `opened` grows to 1 shows that the archive itself
    // opened with no message.
    actions().MnuStart->trigger();
    EXPECT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.opened.size(), 1);
}

TEST_F(ArchiveItemsTest, NothingInsideAnArchiveIsSent) {
    StartOn(1);
    // Both a file (row 3) and a folder (row 2) inside the archive are tried. The messages are
    // cleared each round, so each check sees only its own message.
    for (const auto& [row, path] :
         {std::pair<std::size_t, std::string>{3, "a.zip/d/e.txt"}, {2, "a.zip/d"}}) {
        prompt.messages.clear();
        SelectNode(row);
        actions().mnuSendToTemp->trigger();
        ASSERT_EQ(prompt.messages.size(), 1) << path;
        EXPECT_EQ(prompt.messages[0].text, Told(path, "odeslat"));
    }
    EXPECT_TRUE(fs::is_empty(target.path()));
}

TEST_F(ArchiveItemsTest, PropertiesNameTheArchiveOfAnItemInsideOne) {
    StartOn(1);
    // The check is queued with zero delay, so it can only run from the event loop that showing
    // Form5 enters. Clicking Command1 closes the dialog so trigger returns, and `looked` proves
    // the check really ran.
    const auto look = [this](std::size_t row, const QString& archive) {
        SelectNode(row);
        bool looked = false;
        QTimer::singleShot(0, window.get(), [&] {
            auto* form = FindIn<Form5>(window.get(), "Form5");
            EXPECT_EQ(FindIn<QLabel>(form, "Label7")->isVisible(), !archive.isEmpty());
            EXPECT_EQ(FindIn<QLabel>(form, "lblArchive")->isVisible(), !archive.isEmpty());
            EXPECT_EQ(FindIn<QLabel>(form, "lblArchive")->text(), archive);
            looked = true;
            FindIn<QPushButton>(form, "Command1")->click();
        });
        actions().mnuProperties->trigger();
        EXPECT_TRUE(looked);
    };
    // Rows 3 and 2 lie inside the archive and show its path. The archive itself (row 1) and
    // plain.txt (row 4) show nothing, and both labels stay hidden.
    look(3, QString::fromStdString(root + "a.zip"));
    look(1, {});
    look(2, QString::fromStdString(root + "a.zip"));
    look(4, {});
}

// A hit of the results list of all records comes without its record's tree: the archive on the
// disk tells where it lies.
TEST_F(ArchiveItemsTest, AnItemOfARecordNotAtHandIsToldByTheArchiveOnTheDisk) {
    StartOn(1);
    const std::string path = root + "a.zip/d/e.txt";
    // The record name "Jiný" is not the loaded "Archivy", so no tree can place the item. The two
    // calls must give exactly one open message and one send message, in that order.
    EXPECT_FALSE(RunItemFile(prompt, path, "Jiný", window.get(), false));
    window->Items().SendToPresetFolder(ItemToSend{path, true, "Jiný", {}});
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[0].text, Told("a.zip/d/e.txt", "otevřít"));
    EXPECT_EQ(prompt.messages[1].text, Told("a.zip/d/e.txt", "odeslat"));
    EXPECT_TRUE(prompt.opened.isEmpty());
    EXPECT_TRUE(fs::is_empty(target.path()));
}

TEST_F(ArchiveItemsTest, TheFolderListEntersAnArchiveAsAFolder) {
    StartOn(5);
    // `entries` is a reference into the model, so after each activation it already holds the new
    // folder's rows.
    const auto& entries = window->Browser().List()->Entries();
    const auto at = [&](const std::string& text) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].text == text) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no entry " << text;
        return -1;
    };
    // Activating a.zip must list ".." and "d" instead of opening the file.
    window->Browser().lstManazer()->SelectPosition(at("a.zip"));
    window->Browser().ListActivated();
    EXPECT_TRUE(prompt.opened.isEmpty());
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].text, "..");
    EXPECT_EQ(entries[1].text, "d");
    // A file holding nothing opens as before.
    window->Browser().lstManazer()->SelectPosition(0);
    window->Browser().ListActivated();
    window->Browser().lstManazer()->SelectPosition(at("plain.txt"));
    window->Browser().ListActivated();
    EXPECT_EQ(prompt.opened.size(), 1);
}

} // namespace
} // namespace kartotex
