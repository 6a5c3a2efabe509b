/*
 * Tests the search-results list in two parts. On its own, FindResultsModel is checked for the
 * texts of its columns and the orders its sort gives. Through the main window, a search with hits
 * sent to a list is checked for choosing a hit, a hit whose record is gone, the list's menu
 * commands, and the remembered list switch. The model tests run under QAbstractItemModelTester in
 * fatal mode, so any breach of the model contract aborts the test. The window tests fill the find
 * form, search all records, and wait for FindResultsWindow's SearchEnded before reading the model.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "gui/browse/RecordBrowser.h"
#include "gui/browse/RunItemFile.h"
#include "gui/search/FindController.h"
#include "gui/search/FindResultsModel.h"
#include "gui/search/FindResultsWindow.h"
#include "gui/search/Form6.h"
#include "gui/store/CatalogueController.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace kartotex {
namespace {

// Collects one column's display texts in row order, so after sort() it shows the order the model
// now holds.
QStringList Column(const QAbstractItemModel& model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts << model.index(row, column).data().toString();
    }
    return texts;
}

TEST(FindResultsModelTest, HitsShowTheirRecordPathSizeDateAndComment) {
    std::vector<CdItem> items = SampleItems("/cd/");
    items[0].modified = "3.1.2026";
    items[2].modified = "13.12.2026 01:02:03";
    // The CRLF in this comment is expected to show as one space, "první druhý".
    items[2].comment = "první\r\ndruhý";
    const ItemTable table = TableOf(items);
    FindResultsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Per the expected rows, the hit built with 1 shows "Hudba" and the one built with 0 shows
    // "Alba". The number therefore picks from the record names given first.
    model.Append({{"Alba", "Hudba"}, {FoundItemOf(table[0], 1), FoundItemOf(table[2], 0)}});

    const struct {
        int row;
        QStringList texts;
    } cases[] = {
        {0, {"Hudba", "/cd/", "4 Kb ", "3.1.2026", "-"}}, // the root: its location alone
        {1, {"Alba", "/cd/A/song.mp3", "4 Kb ", "13.12.2026 01:02:03", "první druhý"}},
    };
    ASSERT_EQ(model.rowCount(), 2);
    for (const auto& [row, texts] : cases) {
        QStringList shown;
        for (int column = 0; column < model.columnCount(); ++column) {
            shown << model.index(row, column).data().toString();
        }
        EXPECT_EQ(shown, texts) << row;
    }
    // Hit returns the stored item, with its key and its file flag.
    EXPECT_EQ(model.Hit(1).key, "x 2");
    EXPECT_TRUE(model.Hit(1).isFile);
    EXPECT_FALSE(model.Hit(0).isFile);
}

TEST(FindResultsModelTest, ColumnsSortByBytesTimeAndCzechOrder) {
    const auto hit = [](const char* path, std::uint64_t size, const char* modified) {
        FoundItem item;
        item.path = path;
        item.size = size;
        item.modified = modified;
        item.comment = path;
        return item;
    };
    FindResultsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Sizes are 10, 9, 100000 and 2048, and one date is "-".
    model.Append({{"R"},
                  {hit("Dort", 10, "2.1.2026"), hit("chleba", 9, "10.12.2025 23:00:00"),
                   hit("Čaj", 100000, "-"), hit("Cukr", 2048, "1.1.2026 00:00:01")}});
    const struct {
        int column;
        Qt::SortOrder order;
        QStringList paths;
    } cases[] = {
        {FindResultsModel::SizeColumn, Qt::AscendingOrder, {"chleba", "Dort", "Cukr", "Čaj"}},
        {FindResultsModel::SizeColumn, Qt::DescendingOrder, {"Čaj", "Cukr", "Dort", "chleba"}},
        {FindResultsModel::ModifiedColumn, Qt::AscendingOrder, {"Čaj", "chleba", "Cukr", "Dort"}},
        {FindResultsModel::PathColumn, Qt::AscendingOrder, {"Cukr", "Čaj", "Dort", "chleba"}},
        {FindResultsModel::CommentColumn, Qt::DescendingOrder, {"chleba", "Dort", "Čaj", "Cukr"}},
    };
    for (const auto& [column, order, paths] : cases) {
        model.sort(column, order);
        EXPECT_EQ(Column(model, FindResultsModel::PathColumn), paths) << column;
    }
}

class FindResultsTest : public AppFixture {
  protected:
    // The records "Alba" (/a/) and "Hudba" (/cd/) as the sample; "Alba" is shown.
    void Start() {
        CatalogueBuilder catalogue;
        catalogue.Add("Alba", SampleItems("/a/"));
        catalogue.Add("Hudba", SampleItems("/cd/"));
        catalogue.WriteTo(DataHomePath());
        // Layout 1 is the tree view, which search needs.
        settings.Write("Kartotex", "Preference", "Layout", "1");
        StartWindow().show();
    }
    // Searches all records for `text` with the hits in the list, and waits for its end.
    FindResultsWindow* SearchInList(const QString& text) {
        // The search covers all records and sends its hits to a list.
        window->Actions().mnuSearch->trigger();
        Form6* form = window->Finder().FindWindow();
        FindIn<QLineEdit>(form, "Text1")->setText(text);
        FindIn<QCheckBox>(form, "chkAll")->setChecked(true);
        FindIn<QCheckBox>(form, "chkList")->setChecked(true);
        FindIn<QPushButton>(form, "Command1")->click();
        // Null when no list window was created; callers ASSERT the result.
        auto* results = window->findChild<FindResultsWindow*>();
        if (results != nullptr) {
            // The end reaches the window as a queued call, so it cannot have come yet.
            QSignalSpy ended(results, &FindResultsWindow::SearchEnded);
            // wait() runs the event loop until the signal arrives or the wait times out.
            EXPECT_TRUE(ended.wait());
        }
        return results;
    }
};

TEST_F(FindResultsTest, ChoosingAHitLoadsItsRecordAndSelectsTheItem) {
    Start();
    FindResultsWindow* results = SearchInList(QStringLiteral("README"));
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(prompt.messages.isEmpty()); // no message per hit
    const FindResultsModel& model = *results->Results();
    // Before any sort, the hits are in record order.
    ASSERT_EQ(Column(model, FindResultsModel::RecordColumn), (QStringList{"Alba", "Hudba"}));
    EXPECT_EQ(Column(model, FindResultsModel::PathColumn),
              (QStringList{"/a/readme.txt", "/cd/readme.txt"}));

    auto* list = FindIn<QTreeView>(results, "lstResults");
    // The second click on a header sorts descending by its column.
    QHeaderView* header = list->header();
    // The point lies in the middle of the record column's section. Two clicks there make the sort
    // descending.
    const QPoint onRecord(header->sectionSize(FindResultsModel::RecordColumn) / 2,
                          header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onRecord);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onRecord);
    ASSERT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    ASSERT_EQ(Column(model, FindResultsModel::RecordColumn), (QStringList{"Hudba", "Alba"}));
    // After the sort, row 0 is Hudba's readme.txt, key x 3, so Return loads Hudba and selects that
    // item.
    list->setCurrentIndex(model.index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Hudba");
    EXPECT_EQ(window->Browser().SelectedNodeKey(), "x 3");

    // A hit of the record shown is selected without loading it again.
    window->Browser().ShowNode(0);
    // ShowNode(0) above moves the selection to the root, so reselecting x 3 is a real change. The
    // spy is created afterwards, so it counts only loads from the second choice.
    QSignalSpy loads(&window->Browser(), &RecordBrowser::RecordReplaced);
    list->setCurrentIndex(model.index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window->Browser().SelectedNodeKey(), "x 3");
    EXPECT_EQ(loads.count(), 0);
}

TEST_F(FindResultsTest, AHitOfARecordNoLongerStoredIsToldAndLoadsNothing) {
    Start();
    FindResultsWindow* results = SearchInList(QStringLiteral("README"));
    ASSERT_NE(results, nullptr);
    // The catalogue is rewritten without Hudba and its list reloaded, so the hit in row 1 points
    // to a record that is gone.
    CatalogueBuilder onlyAlba;
    onlyAlba.Add("Alba", SampleItems("/a/"));
    onlyAlba.WriteTo(DataHomePath());
    window->Catalogue().LoadCdList();
    QSignalSpy loads(&window->Browser(), &RecordBrowser::RecordReplaced);

    auto* list = FindIn<QTreeView>(results, "lstResults");
    list->setCurrentIndex(results->Results()->index(1, 0)); // a hit in "Hudba"
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Záznam 'Hudba' neexistuje.");
    EXPECT_EQ(loads.count(), 0);
}

TEST_F(FindResultsTest, MenuOpensOrSendsTheHitNotTheSelectedItem) {
    Start();
    FindResultsWindow* results = SearchInList(QStringLiteral("README"));
    ASSERT_NE(results, nullptr);
    auto* list = FindIn<QTreeView>(results, "lstResults");
    list->setCurrentIndex(results->Results()->index(1, 0)); // /cd/readme.txt of "Hudba"
    // For each entry, the expected message asks for Hudba's medium, and that question is answered
    // Cancel.
    const MessageRequest medium = MediumPrompt(QStringLiteral("Hudba"));
    for (const char* entry : {"mnuRun", "mnuListuj"}) {
        prompt.messages.clear();
        prompt.folderAnswers.enqueue(folder.path());
        prompt.messageAnswers.enqueue(QMessageBox::Cancel); // the file is not on this machine
        FindIn<QAction>(results, entry)->trigger();
        ASSERT_EQ(prompt.messages.size(), 1) << entry;
        EXPECT_EQ(prompt.messages[0].text, medium.text) << entry;
        EXPECT_EQ(prompt.messages[0].title, medium.title) << entry;
    }
    // Across both entries the folder is asked for once, though an answer is queued each time.
    EXPECT_EQ(prompt.folderPrompts, QStringList{"Vyberte cílovou složku"});
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Alba"); // nothing was loaded
}

TEST_F(FindResultsTest, TheListSwitchIsRememberedAndOffAtFirst) {
    Start();
    window->Actions().mnuSearch->trigger();
    auto* listSwitch = FindIn<QCheckBox>(window->Finder().FindWindow(), "chkList");
    EXPECT_FALSE(listSwitch->isChecked());
    listSwitch->setChecked(true);
    // Command2 discards the form's other settings, yet the switch is kept and saved as "1" under
    // Find/ResultsInList.
    FindIn<QPushButton>(window->Finder().FindWindow(), "Command2")->click(); // discards the rest
    window->Actions().mnuSearch->trigger();
    EXPECT_TRUE(FindIn<QCheckBox>(window->Finder().FindWindow(), "chkList")->isChecked());
    EXPECT_EQ(settings.values.value(MemorySettings::Path("Kartotex", "Find", "ResultsInList")),
              "1");
}

} // namespace
} // namespace kartotex
