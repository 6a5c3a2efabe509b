/*
 * Checks the duplicates search window from the main window's command through its tree model. A
 * group row is a parent, and each copy is a child row beneath it. The fixture writes the records,
 * opens the window and keeps a fatal model tester on the window's model for the rest of the test.
 * The tests then search again by another criterion, activate copies to move the main window to
 * their item, and search a catalogue that holds a damaged entry. They check both the model's rows
 * and the summary label.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "core/app/CatalogueStartup.h"
#include "core/app/RecordLoadSave.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/search/DuplicatesModel.h"
#include "gui/search/DuplicatesWindow.h"
#include "gui/shared/MainActions.h"
#include "gui/store/CatalogueController.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

namespace kartotex {
namespace {

// The tester is created once the window is open and stays alive in the fixture, so every later
// search the test runs through the same model is checked as well.
class DuplicatesWindowTest : public AppFixture {
  protected:
    // "Hudba" and its backup "Záloha", whose song is larger; "Video" shares nothing.
    DuplicatesWindow* OpenOnThreeRecords() {
        std::vector<CdItem> backup = SampleItems("/zaloha/");
        // This makes the backup's song larger than the one in "Hudba", so the search the window
        // opens with keeps the two songs apart, and only readme.txt forms a group.
        backup[2].size = 5000;
        CatalogueBuilder catalogue;
        catalogue.Add("Hudba", SampleItems())
            .Add("Video", {MakeItem(0, "/dvd/", "/dvd/", false, "", "")})
            .Add("Záloha", backup);
        catalogue.WriteTo(DataHomePath());
        StartWindow().show();
        window->Actions().mnuDuplicates->trigger();
        auto* found = FindIn<DuplicatesWindow>(window.get(), "DuplicatesWindow");
        // In Fatal mode, any inconsistency the model reports during a reset or a fetch ends the
        // test run at once, rather than being logged.
        tester = std::make_unique<QAbstractItemModelTester>(
            found->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        return found;
    }
    // Each row as its column texts joined with " | ", copies indented.
    static QStringList Rows(const QAbstractItemModel* model) {
        // Only two levels are read: the top rows are groups, and each group's children are its
        // copies. A deeper level would not appear in the result.
        QStringList rows;
        const auto rowText = [model](const QModelIndex& parent, int row) {
            QStringList texts;
            for (int column = 0; column < model->columnCount(parent); ++column) {
                texts << model->index(row, column, parent).data().toString();
            }
            return texts.join(" | ");
        };
        for (int group = 0; group < model->rowCount(); ++group) {
            rows << rowText({}, group);
            const QModelIndex parent = model->index(group, 0);
            for (int copy = 0; copy < model->rowCount(parent); ++copy) {
                rows << "  " + rowText(parent, copy);
            }
        }
        return rows;
    }

    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(DuplicatesWindowTest, ListsEachGroupWithItsCopiesLargestWasteFirst) {
    DuplicatesWindow* found = OpenOnThreeRecords();
    EXPECT_TRUE(found->isVisible());
    // The group row leaves its path column empty and names the wasted size. The copies sort in
    // catalogue order, so "Hudba" comes before "Záloha".
    EXPECT_EQ(Rows(found->Model()), QStringList({"readme.txt (2×) |  | zbytečně 904 byte",
                                                 "  Hudba | /cd/readme.txt | 904 byte",
                                                 "  Záloha | /zaloha/readme.txt | 904 byte"}));
    EXPECT_EQ(FindIn<QLabel>(found, "lblSummary")->text(), "Skupin: 1, zbytečně zabráno: 904 byte");

    // By name alone the song is a copy too, and wastes more than readme.txt.
    FindIn<QRadioButton>(found, "optName")->setChecked(true);
    // Clicking the button searches again with the criterion now chosen; changing the radio button
    // alone does not.
    FindIn<QPushButton>(found, "cmdSearch")->click();
    EXPECT_EQ(Rows(found->Model()),
              QStringList({"song.mp3 (2×) |  | zbytečně 4 Kb ", "  Hudba | /cd/A/song.mp3 | 4 Kb ",
                           "  Záloha | /zaloha/A/song.mp3 | 4 Kb ",
                           "readme.txt (2×) |  | zbytečně 904 byte",
                           "  Hudba | /cd/readme.txt | 904 byte",
                           "  Záloha | /zaloha/readme.txt | 904 byte"}));
    // A size in Kb keeps no trailing blank before what follows it in the summary.
    EXPECT_EQ(FindIn<QLabel>(found, "lblSummary")->text(), "Skupin: 2, zbytečně zabráno: 4 Kb");
    // A search that succeeds asks nothing through the prompt.
    EXPECT_TRUE(prompt.messages.isEmpty());
}

// A user knows a group by a file's name, not by the digits of a fingerprint: by content too a
// group is titled by its first copy's name, whatever the other copies are called.
TEST_F(DuplicatesWindowTest, AGroupByContentIsTitledByTheNameOfItsFirstCopy) {
    const CataloguePaths& paths = context.Files().catalogue;
    ASSERT_TRUE(PrepareCatalogue(paths).ok);
    // The same fingerprint is attached to row 2 of "Hudba" (its song) and to row 3 of the backup.
    // That backup row is renamed and given the song's size, so only the content ties the two
    // together.
    const ContentFingerprint song{7, 7};
    std::vector<CdItem> backup = SampleItems("/zaloha/");
    backup[3].actualName = backup[3].displayText = "kopie.bin";
    backup[3].size = 4096;
    ASSERT_TRUE(
        StoreRecordAs(paths, "Hudba", TableOf(SampleItems()), {}, RecordExtras{}, {{2, song}}).ok);
    ASSERT_TRUE(
        StoreRecordAs(paths, "Záloha", TableOf(backup), {}, RecordExtras{}, {{3, song}}).ok);
    StartWindow().show();
    window->Actions().mnuDuplicates->trigger();
    auto* found = FindIn<DuplicatesWindow>(window.get(), "DuplicatesWindow");
    FindIn<QRadioButton>(found, "optContent")->setChecked(true);
    FindIn<QPushButton>(found, "cmdSearch")->click();
    EXPECT_EQ(Rows(found->Model()),
              QStringList({"song.mp3 (2×) |  | zbytečně 4 Kb ", "  Hudba | /cd/A/song.mp3 | 4 Kb ",
                           "  Záloha | /zaloha/kopie.bin | 4 Kb "}));
}

// Both copies in the group are readme.txt, and each has the key "x 3" in its own record. Only the
// record shown tells which copy was chosen.
TEST_F(DuplicatesWindowTest, EnterOrADoubleClickOnACopyShowsItsItemAndSearchesNothing) {
    DuplicatesWindow* found = OpenOnThreeRecords();
    auto* list = FindIn<QTreeView>(found, "lstDuplicates");
    const QModelIndex group = found->Model()->index(0, 0);
    list->expand(group);
    const auto enter = [list](const QModelIndex&) { QTest::keyClick(list, Qt::Key_Return); };
    const auto doubleClick = [list](const QModelIndex& row) {
        const QPoint on = list->visualRect(row).center();
        // The view takes a double-click on the entry its press went to.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, on);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, on);
    };
    const struct {
        const char* how;
        std::function<void(const QModelIndex&)> choose;
        int copy;
        const char* record;
    } cases[] = {{"Enter", enter, 1, "Záloha"}, {"double-click", doubleClick, 0, "Hudba"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A modelReset would mean that activating a row had started a new search. The spy is made
        // fresh for each case, so every case counts only its own resets.
        QSignalSpy searched(found->Model(), &QAbstractItemModel::modelReset);
        const QModelIndex copy = found->Model()->index(c.copy, 0, group);
        list->setCurrentIndex(copy);
        c.choose(copy);
        EXPECT_EQ(window->Catalogue().CurrentCd().name, c.record);
        EXPECT_EQ(window->Browser().SelectedNodeKey(), "x 3"); // readme.txt
        EXPECT_EQ(searched.count(), 0);
        // The group stays expanded, so the next case can still reach its copy rows by index.
        EXPECT_TRUE(list->isExpanded(group));
    }
    // Enter on a group's own row shows nothing and searches nothing either.
    QSignalSpy searched(found->Model(), &QAbstractItemModel::modelReset);
    list->setCurrentIndex(group);
    QTest::keyClick(list, Qt::Key_Return);
    // The record is still "Hudba", which the double-click case left shown, so Enter on a group row
    // moved nothing.
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Hudba");
    EXPECT_EQ(searched.count(), 0);
}

TEST_F(DuplicatesWindowTest, ADamagedRecordIsToldAndTheRestSearched) {
    DuplicatesWindow* found = OpenOnThreeRecords();
    ASSERT_EQ(found->Model()->rowCount(), 1);
    // The list file now names a block beyond the data file's end.
    WriteFile("data/cdlist.idx",
              ReadFile("data/cdlist.idx") + "Poskozeny\r\n 999999 \r\n 10 \r\n 1 \r\n");
    FindIn<QPushButton>(found, "cmdSearch")->click();
    // The search still builds the one group from the undamaged records, and the failure is
    // reported through the prompt with the error title.
    EXPECT_EQ(found->Model()->rowCount(), 1);
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
}

} // namespace
} // namespace kartotex
