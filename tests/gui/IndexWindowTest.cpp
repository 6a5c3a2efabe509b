/*
 * Drives the index window Form12 over a stored catalogue: the fixture writes records, starts the
 * main window, and opens the index through the main window's dictionary action. A
 * QAbstractItemModelTester watches the index model from before its first build. Tests read the
 * model back column by column through EntryText and act on it through header clicks, the search
 * box, the window's own menu entries and keys. IndexItems gives seven items in the row order
 * listed above it, and most expectations are that order sorted or filtered. Deletes, renames and
 * loading another record are checked against both the index and the main window's record and tree.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "gui/browse/Form5.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/TreeModel.h"
#include "gui/search/Form12.h"
#include "gui/search/IndexModel.h"
#include "gui/shared/MainActions.h"
#include "gui/store/CatalogueController.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <limits>
#include <memory>

namespace kartotex {
namespace {

// Row order, each placed as the walk places it:
//   0 Hudba (root, /cd/)   1 Abeceda   2 readme.bin   3 Zvuky   4 song.MP3   5 abc.txt
//   6 Chorál.mid
std::vector<CdItem> IndexItems() {
    // The root is built with the location /cd/ and then given the shown name Hudba through
    // displayText.
    CdItem root = MakeItem(0, "/cd/", "/cd/", false, "", "", 5000);
    root.displayText = "Hudba";
    return {root,
            MakeItem(1, "Abeceda", "/cd/", false, "x 0", "4", 2000000),
            MakeItem(2, "readme.bin", "/cd/Abeceda/", true, "x 1", "4", 2000000),
            MakeItem(3, "Zvuky", "/cd/", false, "x 1", "0", 19),
            MakeItem(4, "song.MP3", "/cd/Zvuky/", true, "x 3", "4", 9),
            MakeItem(5, "abc.txt", "/cd/Zvuky/", true, "x 4", "0", 10),
            MakeItem(6, "Chorál.mid", "/cd/Zvuky/", true, "x 4", "0", 0)};
}

// The three pointers stay null until StartOn runs, so every helper below needs it called first.
class IndexWindowTest : public AppFixture {
  protected:
    // Stores the records (the first is loaded at start-up) and opens the index.
    void StartOn(const std::vector<std::pair<std::string, std::vector<CdItem>>>& records) {
        CatalogueBuilder catalogue;
        for (const auto& [name, items] : records) {
            catalogue.Add(name, items);
        }
        // The catalogue is written to the data home before the window starts, so start-up loads
        // its first record.
        catalogue.WriteTo(DataHomePath());
        // The Layout preference is written before start-up so the window reads it as it starts.
        settings.Write("Kartotex", "Preference", "Layout", QStringLiteral("1"));
        StartWindow().show();
        index = FindIn<Form12>(window.get(), "Form12");
        list = FindIn<QTreeView>(index, "lstSeznam");
        // The tester is attached before the dictionary action builds the index, so it checks the
        // first build too; Fatal makes any model inconsistency abort the test.
        tester = std::make_unique<QAbstractItemModelTester>(
            index->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        window->Actions().mnuDictionary->trigger();
    }
    void StartOnIndexItems() { StartOn({{"Hudba", IndexItems()}}); }

    // Reads a column in model row order, which is the order shown after any sort.
    std::vector<std::string> Column(IndexColumn column) const {
        std::vector<std::string> texts;
        for (std::size_t entry = 0; entry < index->Model()->Rows().size(); ++entry) {
            texts.push_back(index->Model()->EntryText(entry, column));
        }
        return texts;
    }
    std::string SelectedName() const {
        const QModelIndex current = list->currentIndex();
        // Both a current index and a selected row are required; "(none)" is returned when either
        // is missing.
        if (!current.isValid() || !list->selectionModel()->isRowSelected(current.row())) {
            return "(none)";
        }
        return index->Model()->EntryText(static_cast<std::size_t>(current.row()),
                                         IndexColumn::Name);
    }
    void Select(const std::string& name) {
        const auto names = Column(IndexColumn::Name);
        const auto found = std::find(names.begin(), names.end(), name);
        ASSERT_NE(found, names.end()) << name;
        // The position found is in the shown order, so this selects the right row after sorting
        // too.
        list->setCurrentIndex(index->Model()->index(static_cast<int>(found - names.begin()), 0));
    }
    QAction* MenuEntry(const char* name) const { return FindIn<QAction>(index, name); }
    void ClickHeader(IndexColumn column) {
        QHeaderView* header = list->header();
        const int section = static_cast<int>(column);
        // Clicks 5 pixels into the column's section at half the header's height, inside the
        // section rather than on its border.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    }
    // The header's picture of the column as an image; a null image when it has none.
    QImage HeaderPicture(IndexColumn column) const {
        const auto icon =
            index->Model()
                ->headerData(static_cast<int>(column), Qt::Horizontal, Qt::DecorationRole)
                .value<QIcon>();
        // Icons are compared as 16-pixel images, the size Arrow renders, so an image equals an
        // arrow only when the header shows that style arrow.
        return icon.isNull() ? QImage() : icon.pixmap(16).toImage();
    }
    static QImage Arrow(QStyle::StandardPixmap arrow) {
        return QApplication::style()->standardIcon(arrow).pixmap(16).toImage();
    }
    Record& record() { return window->CurrentRecord(); }

    Form12* index = nullptr;
    QTreeView* list = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(IndexWindowTest, ListsEveryItemWithItsColumns) {
    StartOnIndexItems();
    EXPECT_TRUE(index->isVisible());
    EXPECT_EQ(index->windowTitle(), "Rejstřík");
    using Texts = std::vector<std::string>;
    EXPECT_EQ(Column(IndexColumn::Name), (Texts{"Hudba", "Abeceda", "readme.bin", "Zvuky",
                                                "song.MP3", "abc.txt", "Chorál.mid"}));
    // The root's "Cíl" is its location alone.
    EXPECT_EQ(Column(IndexColumn::Target),
              (Texts{"/cd/", "/cd/Abeceda", "/cd/Abeceda/readme.bin", "/cd/Zvuky",
                     "/cd/Zvuky/song.MP3", "/cd/Zvuky/abc.txt", "/cd/Zvuky/Chorál.mid"}));
    // Worked sizes: 2000000 bytes divided by 1048576 is 1 Mb with 951424 bytes left, and 951424 /
    // 1024 is 929 whole Kb; 5000 bytes has no Mb part and shows "4 Kb " with a trailing space;
    // sizes under 1024 show in bytes.
    EXPECT_EQ(Column(IndexColumn::Size), (Texts{"4 Kb ", "1 Mb 929 Kb", "1 Mb 929 Kb", "19 byte",
                                                "9 byte", "10 byte", "0 byte"}));
    EXPECT_EQ(Column(IndexColumn::Type),
              (Texts{"Složka", "Složka", "Neznámý", "Složka", "Zvuková nahrávka", "Textový soubor",
                     "MIDI sekvence"}));
    // Header texts are read from the model, section by section in IndexColumn order.
    const auto header = [this](int section) {
        return index->Model()->headerData(section, Qt::Horizontal).toString();
    };
    EXPECT_EQ(QStringList({header(0), header(1), header(2), header(3)}),
              QStringList({"Jméno", "Cíl", "Velikost", "Popis"}));
}

TEST_F(IndexWindowTest, ItemsDeletedInTheMainWindowAreLeftOutOfTheNextBuild) {
    StartOnIndexItems();
    // The folder Zvuky goes with its three files.
    window->Browser().Strom()->setCurrentIndex(window->Browser().Tree()->IndexOfRow(3));
    // One Yes answers the delete question, the other the warning that the folder is not empty.
    prompt.messageAnswers << QMessageBox::Yes << QMessageBox::Yes;
    window->Actions().mnuDelete->trigger();
    // Seven items less Zvuky and its three files leaves three.
    ASSERT_EQ(record().items.LiveItemCount(), 3U);

    // Triggering the dictionary action again rebuilds the index from the record.
    window->Actions().mnuDictionary->trigger();
    EXPECT_EQ(Column(IndexColumn::Name),
              (std::vector<std::string>{"Hudba", "Abeceda", "readme.bin"}));
}

TEST_F(IndexWindowTest, TheLargestSizeIsShownAndSortedByItsBytes) {
    std::vector<CdItem> items = SampleItems();
    // The largest 64-bit size is 2^64 - 1 bytes: divided by 1048576 that is 17592186044415 whole
    // Mb, and the 1048575 bytes left are 1023 whole Kb.
    items[3].size = std::numeric_limits<std::uint64_t>::max();
    StartOn({{"Hudba", items}});
    EXPECT_EQ(Column(IndexColumn::Size)[3], "17592186044415 Mb 1023 Kb");
    // A first size click sorts descending, so the item with the largest size must come first,
    // which holds only if the sort compares bytes, not the shown text.
    ClickHeader(IndexColumn::Size);
    EXPECT_EQ(Column(IndexColumn::Name)[0], "readme.txt");
}

// One step of the search box: the text set, whether the target option is chosen, and the name
// expected to be selected.
struct SearchCase {
    const char* typed;
    bool byTarget;
    const char* selected;
};

TEST_F(IndexWindowTest, SearchGoesOnFromTheHitAndStartsAgainWhenTextIsDeleted) {
    StartOnIndexItems();
    auto* txtFind = FindIn<QLineEdit>(index, "txtFind");
    // One text box, typed into in this order.
    const SearchCase steps[] = {
        {"a", false, "Hudba"},         {"ab", false, "Abeceda"},  {"abc", false, "abc.txt"},
        {"ab", false, "Abeceda"},   // Backspace: from the first entry again
        {"zvuky/", false, "Hudba"}, // in no name: the first entry
        {"zvuky/s", true, "song.MP3"}, {"ABEC", true, "Abeceda"}, {"ABECEDA/R", true, "readme.bin"},
        {"", true, "Hudba"},
    };
    // Trace: "a" hits Hudba; "ab" goes on to Abeceda; "abc" goes past readme.bin, Zvuky and
    // song.MP3 to abc.txt; "zvuky/" is in no name, so Hudba; by target, "zvuky/s" first holds in
    // /cd/Zvuky/song.MP3, since /cd/Zvuky has no slash after it; the shorter "ABEC" starts over
    // and finds /cd/Abeceda.
    for (const SearchCase& step : steps) {
        // Option1 searches names and Option2 targets; the option is clicked before the text is set
        // so the new text is searched in the chosen column.
        FindIn<QRadioButton>(index, step.byTarget ? "Option2" : "Option1")->click();
        txtFind->setText(QString::fromUtf8(step.typed));
        EXPECT_EQ(SelectedName(), step.selected) << step.typed;
    }
}

TEST_F(IndexWindowTest, EachHeaderClickTurnsTheOrderRoundWithItsArrow) {
    StartOnIndexItems();
    using Texts = std::vector<std::string>;
    // The first click sorts descending, by bytes; equal sizes keep their order.
    ClickHeader(IndexColumn::Size);
    // Sizes here are 2000000, 2000000, 5000, 19, 10, 9 and 0; Abeceda stays before readme.bin, its
    // equal.
    EXPECT_EQ(Column(IndexColumn::Name), (Texts{"Abeceda", "readme.bin", "Hudba", "Zvuky",
                                                "abc.txt", "song.MP3", "Chorál.mid"}));
    // The descending order shows the up arrow, and only the sorted column has a picture.
    EXPECT_EQ(HeaderPicture(IndexColumn::Size), Arrow(QStyle::SP_ArrowUp));
    EXPECT_TRUE(HeaderPicture(IndexColumn::Name).isNull());

    // The next click, on another column, sorts ascending, Czech "ch" after "h".
    ClickHeader(IndexColumn::Name);
    // abc.txt comes before Abeceda by comparing c with e regardless of case, and Chorál comes
    // after Hudba.
    EXPECT_EQ(Column(IndexColumn::Name), (Texts{"abc.txt", "Abeceda", "Hudba", "Chorál.mid",
                                                "readme.bin", "song.MP3", "Zvuky"}));
    EXPECT_EQ(HeaderPicture(IndexColumn::Name), Arrow(QStyle::SP_ArrowDown));
    EXPECT_TRUE(HeaderPicture(IndexColumn::Size).isNull());

    // The direction turns on every click, whichever column: this third click is descending again
    // and the fourth ascending, with Abeceda and readme.bin, of equal size, still in their order.
    ClickHeader(IndexColumn::Size);
    EXPECT_EQ(Column(IndexColumn::Name), (Texts{"Abeceda", "readme.bin", "Hudba", "Zvuky",
                                                "abc.txt", "song.MP3", "Chorál.mid"}));
    ClickHeader(IndexColumn::Size);
    EXPECT_EQ(Column(IndexColumn::Name), (Texts{"Chorál.mid", "song.MP3", "abc.txt", "Zvuky",
                                                "Hudba", "Abeceda", "readme.bin"}));
    EXPECT_EQ(HeaderPicture(IndexColumn::Size), Arrow(QStyle::SP_ArrowDown));
    // The two arrows must differ, or the picture checks could not tell the directions apart.
    EXPECT_NE(Arrow(QStyle::SP_ArrowUp), Arrow(QStyle::SP_ArrowDown));
}

// Paths go name by name, each folder before what it holds; types in Czech order, equal types
// keeping the order they had.
TEST_F(IndexWindowTest, PathsSortFolderByFolderAndEqualTypesKeepTheirOrder) {
    StartOnIndexItems();
    using Texts = std::vector<std::string>;
    // A first click sorts descending, which puts each folder's contents before it: song.MP3,
    // Chorál.mid and abc.txt, then Zvuky, then the Abeceda branch, and the root /cd/ last.
    ClickHeader(IndexColumn::Target);
    EXPECT_EQ(Column(IndexColumn::Name), (Texts{"song.MP3", "Chorál.mid", "abc.txt", "Zvuky",
                                                "readme.bin", "Abeceda", "Hudba"}));
    // This second click is ascending by type; the three Složka entries keep the order of the
    // target sort before it: Zvuky, Abeceda, Hudba.
    ClickHeader(IndexColumn::Type);
    EXPECT_EQ(Column(IndexColumn::Name), (Texts{"Chorál.mid", "readme.bin", "Zvuky", "Abeceda",
                                                "Hudba", "abc.txt", "song.MP3"}));
}

TEST_F(IndexWindowTest, SortingKeepsTheSelectedEntrySelected) {
    StartOnIndexItems();
    Select("song.MP3");
    // The type sort moves song.MP3 from row 4 to the last row, and the selection must follow it.
    ClickHeader(IndexColumn::Type);
    EXPECT_EQ(SelectedName(), "song.MP3");
}

TEST_F(IndexWindowTest, RenameChangesTheDisplayTextOnly) {
    StartOnIndexItems();
    Select("abc.txt");
    MenuEntry("mnuRename")->trigger();
    // The rename action opens an editor inside the list's viewport; finding it there shows that
    // editing started.
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Abeceda písní"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Delivers posted events so anything the commit queued is done before the record is read.
    QCoreApplication::sendPostedEvents();

    // Item 5 is abc.txt; the new text goes to displayText while the actual name, and the target
    // built from it, stay.
    const ItemView item = record().items[5];
    EXPECT_EQ(item.displayText(), "Abeceda písní");
    EXPECT_EQ(item.actualName(), "abc.txt");
    EXPECT_EQ(Column(IndexColumn::Target)[5], "/cd/Zvuky/abc.txt");
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(IndexWindowTest, RecordRootIsNotDeleted) {
    StartOnIndexItems();
    Select("Hudba");
    MenuEntry("mnuDelete")->trigger();
    // The root gets one information message instead of a delete question, and the item count stays
    // at seven.
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Hlavní kořen nelze smazat...");
    EXPECT_EQ(prompt.messages[0].title, "Smazat");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(record().items.LiveItemCount(), 7U);
}

TEST_F(IndexWindowTest, DeleteAsksThenRemovesTheNodeAndRebuilds) {
    StartOnIndexItems();
    // No keeps everything; Yes takes the folder with its file from the tree and the index.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        Select("Abeceda");
        // The answer to the delete question is queued with a Yes for the warning about a non-empty
        // folder.
        prompt.messageAnswers << answer << QMessageBox::Yes;
        MenuEntry("mnuDelete")->trigger();
    }
    ASSERT_GE(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[0].text, "Opravdu si přejete smazat 'Abeceda' ?");
    EXPECT_EQ(prompt.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Question);
    // After No the folder warning is not asked, so messages[1] is the second question and
    // messages[2] the warning.
    EXPECT_EQ(prompt.messages[2].text, "Složka není prázdná. Opravdu si ji přejete smazat?");
    EXPECT_EQ(Column(IndexColumn::Name),
              (std::vector<std::string>{"Hudba", "Zvuky", "song.MP3", "abc.txt", "Chorál.mid"}));
    // Row 1 of the main window's tree, Abeceda, is gone as well.
    EXPECT_FALSE(window->Browser().Tree()->IndexOfRow(1).isValid());
    EXPECT_FALSE(record().items.FindItemRow("x 2"));
}

TEST_F(IndexWindowTest, TheRebuildAfterADeleteKeepsTheOrderShown) {
    StartOnIndexItems();
    // A descending size sort is set first, so the rebuild after the delete is checked to keep it
    // and its arrow.
    ClickHeader(IndexColumn::Size);
    Select("Abeceda");
    prompt.messageAnswers << QMessageBox::Yes << QMessageBox::Yes;
    MenuEntry("mnuDelete")->trigger();
    EXPECT_EQ(Column(IndexColumn::Name),
              (std::vector<std::string>{"Hudba", "Zvuky", "abc.txt", "song.MP3", "Chorál.mid"}));
    EXPECT_EQ(HeaderPicture(IndexColumn::Size), Arrow(QStyle::SP_ArrowUp));
}

TEST_F(IndexWindowTest, DelAndF2ActOnTheListOnly) {
    StartOnIndexItems();
    // Shortcuts reach the active window only.
    index->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == index; }));
    // Becoming active gives the list the keyboard.
    EXPECT_TRUE(list->hasFocus());
    Select("abc.txt");
    auto* txtFind = FindIn<QLineEdit>(index, "txtFind");
    txtFind->setFocus();
    // Delete and F2 typed into the search box must reach neither the delete question nor the
    // rename editor.
    QTest::keyClick(txtFind, Qt::Key_Delete);
    QTest::keyClick(txtFind, Qt::Key_F2);
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(list->viewport()->findChild<QLineEdit*>(), nullptr);

    list->setFocus();
    // No answers the delete question, so abc.txt is still there for the F2 that follows.
    prompt.messageAnswers << QMessageBox::No;
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Opravdu si přejete smazat 'abc.txt' ?");
    QTest::keyClick(list, Qt::Key_F2);
    EXPECT_NE(list->viewport()->findChild<QLineEdit*>(), nullptr);
}

TEST_F(IndexWindowTest, DoubleClickStartsFilesOnly) {
    StartOnIndexItems();
    const auto doubleClick = [this](const std::string& name) {
        Select(name);
        // doubleClicked is emitted directly with the selected index, the signal a real double
        // click sends.
        emit list->doubleClicked(list->currentIndex());
    };
    // A folder that is double-clicked shows nothing and opens nothing.
    doubleClick("Zvuky");
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_TRUE(prompt.opened.isEmpty());

    // The file is not on this machine: the medium prompt names the record shown.
    prompt.messageAnswers << QMessageBox::Cancel;
    // Cancel answers the medium prompt, whose text must name Hudba, the record shown.
    doubleClick("song.MP3");
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].title, "Nelze spustit");
    EXPECT_TRUE(prompt.messages[0].text.contains("Hudba"));
}

TEST_F(IndexWindowTest, LoadingAnotherRecordRebuildsTheOpenIndex) {
    StartOn({{"Hudba", IndexItems()}, {"Video", SampleItems("/dvd/")}});
    ASSERT_EQ(Column(IndexColumn::Name).size(), 7U);
    // A name sort is set before switching, so the rebuild can be seen dropping it.
    ClickHeader(IndexColumn::Name);
    // Choosing the record at 1 rebuilds the open index in that record's row order.
    window->Catalogue().ChooseRecord(1);
    // In row order, no column marked sorted.
    EXPECT_TRUE(HeaderPicture(IndexColumn::Name).isNull());
    EXPECT_EQ(Column(IndexColumn::Target),
              (std::vector<std::string>{"/dvd/", "/dvd/A", "/dvd/A/song.mp3", "/dvd/readme.txt"}));

    // A hidden index keeps nothing of a record that is gone.
    index->close();
    // With the index closed, choosing record 0 must leave its model empty rather than rebuilt or
    // still holding Video.
    window->Catalogue().ChooseRecord(0);
    EXPECT_TRUE(Column(IndexColumn::Name).empty());
}

TEST_F(IndexWindowTest, PropertiesShowTheSelectedEntrysItem) {
    StartOnIndexItems();
    Select("readme.bin");
    QString shownName;
    // Queued with zero delay, this runs from an event loop before trigger() returns, which the
    // test expects to be while Form5 is open: it reads the shown name and clicks Command1 so that
    // trigger() can return.
    QTimer::singleShot(0, window.get(), [&] {
        auto* form = FindIn<Form5>(window.get(), "Form5");
        shownName = FindIn<QLabel>(form, "lblFileName")->text();
        FindIn<QPushButton>(form, "Command1")->click();
    });
    MenuEntry("mnuProperties")->trigger();
    EXPECT_EQ(shownName, "readme.bin");
}

} // namespace
} // namespace kartotex
