/*
 * Tests a folder list widget: a FolderListModel of FolderEntry rows shown by a FolderListView,
 * which switches between an icon list view ("lstManazerIcons") and a details tree
 * ("lstManazerDetails"). The fixture fills the model through SetEntries, then shows the view at
 * 1000×600 and waits for it to be exposed, so later rectangle and header measurements come from a
 * laid-out window. The tests cover how much room names get in each style, two-line labels and
 * their tooltips, sorting by header clicks, default column widths, and column widths kept in
 * settings, also across runs of the real main window.
 */
#include "support/AppFixture.h"
#include "support/MemorySettings.h"

#include "gui/browse/FolderListDelegate.h"
#include "gui/browse/FolderListModel.h"
#include "gui/browse/FolderListView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QListView>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <string>
#include <vector>

namespace kartotex {
namespace {

// Long and full of spaces and accented letters, so a cell narrowed to a shorter entry's width
// would cut it visibly.
const QString kLongName = QStringLiteral("Velmi dlouhý název souboru s mnoha slovy.txt");

// Builds an entry whose size text is the byte count plus " byte", e.g. 10 gives "10 byte". Files
// get image 4 and folders image 1.
FolderEntry Entry(const std::string& text, bool isFile, std::int64_t bytes = 0,
                  const std::string& modified = "") {
    FolderEntry entry;
    entry.text = text;
    entry.isFile = isFile;
    // Only an entry whose text is exactly ".." is marked as the up entry.
    entry.isUp = text == "..";
    entry.image = isFile ? 4 : 1;
    entry.bytes = bytes;
    entry.size = std::to_string(bytes) + " byte";
    entry.modified = modified;
    return entry;
}

// The room the style leaves for the text of `index` in its cell: the text shows whole where it
// is no wider.
int TextRoom(const QAbstractItemView* view, const QModelIndex& index, QSize picture) {
    // Builds the style option a delegate would paint with. The rect comes from visualRect, so the
    // measurement uses the cell as actually laid out.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.text = index.data().toString();
    option.features = QStyleOptionViewItem::HasDisplay;
    // Only column 0 carries a picture, so only there does the decoration take room from the text.
    // Callers for other columns pass an empty size.
    if (index.column() == 0) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = picture;
    }
    option.decorationPosition = QStyleOptionViewItem::Left;
    // The width of the style's text rectangle for that cell, with the margins and picture already
    // taken off.
    return view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view).width();
}

class FolderListTest : public ::testing::Test {
  protected:
    FolderListModel model;
    // Members are built in declaration order and destroyed in reverse, so the model exists before
    // the view is given it and outlives it.
    FolderListView list{&model};

    void Show(std::vector<FolderEntry> entries) {
        model.SetEntries(std::move(entries));
        list.resize(1000, 600);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    QListView* IconView() { return FindIn<QListView>(&list, "lstManazerIcons"); }
    QTreeView* Details() { return FindIn<QTreeView>(&list, "lstManazerDetails"); }
    // Reads column 0 in row order, which is the order the model currently sorts to.
    QStringList Texts() const {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row) {
            texts << model.index(row, 0).data().toString();
        }
        return texts;
    }
    // Clicks the middle of a header section. sectionViewportPosition is in viewport coordinates,
    // so the point is correct even if the header is scrolled.
    void ClickHeader(int column) {
        QHeaderView* header = Details()->header();
        const QPoint middle(header->sectionViewportPosition(column) +
                                header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    }
};

TEST_F(FolderListTest, SmallIconsAndListShowEveryNameWhole) {
    // ".." first made every entry as narrow as it.
    Show({Entry("..", false), Entry(kLongName.toStdString(), true), Entry("a.txt", true)});
    const QFontMetrics metrics(IconView()->font());
    for (const auto style : {FolderListView::Style::SmallIcons, FolderListView::Style::List}) {
        SCOPED_TRACE(static_cast<int>(style));
        list.SetStyle(style);
        const QModelIndex longEntry = model.index(1, 0);
        // In both styles each entry must have room for its own whole name, however narrow the ".."
        // entry is.
        EXPECT_GE(TextRoom(IconView(), longEntry, IconView()->iconSize()),
                  metrics.horizontalAdvance(kLongName));
        EXPECT_GE(TextRoom(IconView(), model.index(2, 0), IconView()->iconSize()),
                  metrics.horizontalAdvance(QStringLiteral("a.txt")));
    }
    list.SetStyle(FolderListView::Style::SmallIcons);
    // The long entry's cell is wider than the up entry's, so cells are not all given one shared
    // width.
    EXPECT_GT(IconView()->visualRect(model.index(1, 0)).width(),
              IconView()->visualRect(model.index(0, 0)).width());
}

TEST_F(FolderListTest, LargeIconsPutALongNameOnTwoLines) {
    const QString name = QStringLiteral("Velmi dlouhý název.txt");
    Show({Entry("..", false), Entry(name.toStdString(), true)});
    list.SetStyle(FolderListView::Style::LargeIcons);
    const QRect up = IconView()->visualRect(model.index(0, 0));
    const QRect longEntry = IconView()->visualRect(model.index(1, 0));
    const QFontMetrics metrics(IconView()->font());
    EXPECT_GT(longEntry.width(), up.width());
    // The cell may grow with its name, but never past the grid width. Its height must hold the
    // icon plus two text lines.
    EXPECT_LE(longEntry.width(), IconView()->gridSize().width());
    EXPECT_GE(longEntry.height(), IconView()->iconSize().height() + 2 * metrics.height());
    EXPECT_GT(longEntry.height(), up.height());

    // What is painted in the entry's rect, less the style's margins on both sides of a text.
    const int lineWidth = longEntry.width() -
                          2 * (IconView()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    // Given the width actually painted, the label breaks once, adds no ellipsis (U+2026), and
    // loses no characters once the separator is removed.
    const QString label = FolderListDelegate::TwoLineLabel(name, IconView()->font(), lineWidth);
    EXPECT_EQ(label.count(QChar(QChar::LineSeparator)), 1) << label.toStdString();
    EXPECT_FALSE(label.contains(QChar(0x2026))) << label.toStdString();
    EXPECT_EQ(QString(label).remove(QChar(QChar::LineSeparator)), name);
}

// Sends the tooltip help event straight to the viewport, as hovering would. "a.txt" fits, so it
// gets no tooltip; the cut-off long name shows whole.
TEST_F(FolderListTest, ALargeIconNameCutOffShowsWholeAsATooltip) {
    Show({Entry("a.txt", true), Entry(kLongName.toStdString(), true)});
    list.SetStyle(FolderListView::Style::LargeIcons);
    const auto hover = [this](int position) {
        const QPoint point = IconView()->visualRect(model.index(position, 0)).center();
        QHelpEvent event(QEvent::ToolTip, point, IconView()->viewport()->mapToGlobal(point));
        QApplication::sendEvent(IconView()->viewport(), &event);
    };
    hover(0);
    EXPECT_FALSE(QToolTip::isVisible());
    hover(1);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), kLongName);
    // Hidden again so a visible tooltip does not carry over into later tests.
    QToolTip::hideText();
}

TEST_F(FolderListTest, TwoLineLabelsBreakLongWordsAndCutWhatIsLeft) {
    const QFont font = list.font();
    const QFontMetrics metrics(font);
    // The width of "IMG_2024" is too narrow for "IMG_20240101.jpg" on one line, so that name needs
    // two lines although it has no space. The longest name needs more than two lines and so must
    // be cut.
    const int width = metrics.horizontalAdvance(QStringLiteral("IMG_2024"));
    struct Case {
        QString name;
        bool cut;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("a.txt"), false},
        {QStringLiteral("IMG_20240101.jpg"), false},            // one word over two lines
        {QStringLiteral("IMG_20240101_123456_7890.jpg"), true}, // more than two lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString label = FolderListDelegate::TwoLineLabel(c.name, font, width);
        const QStringList lines = label.split(QChar(QChar::LineSeparator));
        EXPECT_LE(lines.size(), 2);
        for (const QString& line : lines) {
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        }
        // The ellipsis ends the label exactly when the name was cut. An uncut label keeps every
        // character.
        EXPECT_EQ(label.endsWith(QChar(0x2026)), c.cut);
        if (!c.cut) {
            EXPECT_EQ(QString(label).remove(QChar(QChar::LineSeparator)), c.name);
        }
    }
}

TEST_F(FolderListTest, HeaderClicksSortByValueWithFoldersFirstAndUpOnTop) {
    // Fatal mode makes the tester abort on any inconsistent model signal during the resorts below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Show({Entry("..", false), Entry("i.txt", true, 10, "10.1.2026"),
          Entry("h.txt", true, 9, "9.1.2026 23:59:59"), Entry("ch.txt", true, 100, "1.2.2025"),
          Entry("č.txt", true, 1000, "2.1.2026"), Entry("c.txt", true, 0, ""),
          Entry("Zeta", false, 5, "1.1.2026"), Entry("Alfa", false, 7, "1.1.2027")});
    list.SetStyle(FolderListView::Style::Details);
    list.SelectPosition(2); // h.txt

    ClickHeader(0);
    // ".." stays first and folders come before files. The names follow Czech alphabetical order,
    // with č right after c and ch after h.
    EXPECT_EQ(Texts(),
              (QStringList{"..", "Alfa", "Zeta", "c.txt", "č.txt", "h.txt", "ch.txt", "i.txt"}));
    // h.txt was selected at position 2; after the sort it is at 5, and the selection moved with
    // it.
    EXPECT_EQ(list.SelectedPosition(), 5) << "the selection follows its entry";
    // The second click on the same header reverses folders and files separately; ".." stays on
    // top.
    ClickHeader(0);
    EXPECT_EQ(Texts(),
              (QStringList{"..", "Zeta", "Alfa", "i.txt", "ch.txt", "h.txt", "č.txt", "c.txt"}));
    EXPECT_EQ(list.SelectedPosition(), 5);

    // Column 1 sorts by byte count, not by size text. Files run 0, 9, 10, 100, 1000; as text, "10
    // byte" would precede "9 byte". The folders run Zeta 5, then Alfa 7.
    ClickHeader(1);
    EXPECT_EQ(Texts(),
              (QStringList{"..", "Zeta", "Alfa", "c.txt", "h.txt", "i.txt", "ch.txt", "č.txt"}));
    ClickHeader(1);
    EXPECT_EQ(Texts(),
              (QStringList{"..", "Alfa", "Zeta", "č.txt", "ch.txt", "i.txt", "h.txt", "c.txt"}));

    // Column 4 sorts by date. The empty date comes first, then 1.2.2025, 2.1.2026, 9.1.2026
    // 23:59:59 and 10.1.2026. Folders run Zeta 1.1.2026, then Alfa 1.1.2027.
    ClickHeader(4);
    EXPECT_EQ(Texts(),
              (QStringList{"..", "Zeta", "Alfa", "c.txt", "ch.txt", "č.txt", "h.txt", "i.txt"}));
    EXPECT_EQ(Details()->header()->sortIndicatorSection(), 4);

    // The next folder comes in the chosen order.
    model.SetEntries(
        {Entry("..", false), Entry("b", true, 1, "20.1.2026"), Entry("a", true, 1, "3.1.2025")});
    // With column 4 still chosen, a (3.1.2025) precedes b (20.1.2026), although as text "20."
    // would sort before "3.".
    EXPECT_EQ(Texts(), (QStringList{"..", "a", "b"}));
}

// The default width of the date column must fit a full date and time, measured with a wide sample.
// Every column must be at least as wide as its title's size hint.
TEST_F(FolderListTest, DefaultColumnsHoldASizeAndWholeDates) {
    Show({Entry("song.mp3", true, 5'505'024, "13.12.2026 02:04:05")});
    const QFontMetrics metrics(Details()->font());
    const QModelIndex modified = model.index(0, 4);
    EXPECT_GE(TextRoom(Details(), modified, {}),
              metrics.horizontalAdvance(QStringLiteral("28.12.2026 22:44:55")));
    for (int column = 0; column < model.columnCount(); ++column) {
        EXPECT_GE(Details()->columnWidth(column), Details()->header()->sectionSizeHint(column))
            << "the title of column " << column << " shows whole";
    }
    // The date column stays user-resizable rather than being fixed or stretched.
    EXPECT_EQ(Details()->header()->sectionResizeMode(4), QHeaderView::Interactive);
}

TEST_F(FolderListTest, ColumnWidthsSurviveTheSettingsAndUnusableOnesFallBack) {
    MemorySettings settings;
    for (int column = 0; column < 5; ++column) {
        Details()->setColumnWidth(column, 150 + 10 * column);
    }
    // Widths are stored comma-separated under one settings key, one value per column in column
    // order.
    list.StoreColumnWidths(settings);
    EXPECT_EQ(settings.values.value("Kartotex/Preference/ColumnWidths"), "150,160,170,180,190");

    FolderListModel otherModel;
    FolderListView other(&otherModel);
    // A fresh view restores all five stored widths.
    other.RestoreColumnWidths(settings);
    EXPECT_EQ(other.ColumnWidths(), (QList<int>{150, 160, 170, 180, 190}));

    const QList<int> defaults = other.DefaultColumnWidths();
    // Each value that does not parse or is out of range falls back to that column's default. " 240
    // " is read despite its spaces. The list holds only four values, so the fifth column also
    // takes its default.
    settings.Write("Kartotex", "Preference", "ColumnWidths", "abc, 240 ,-5,99999");
    other.RestoreColumnWidths(settings);
    EXPECT_EQ(other.ColumnWidths(),
              (QList<int>{defaults[0], 240, defaults[2], defaults[3], defaults[4]}));
    // An empty value gives every column its default.
    settings.Write("Kartotex", "Preference", "ColumnWidths", "");
    other.RestoreColumnWidths(settings);
    EXPECT_EQ(other.ColumnWidths(), defaults);
}

// Runs through AppFixture's real main window, so widths go through its settings on close and
// start.
class FolderListSettingsTest : public AppFixture {};

TEST_F(FolderListSettingsTest, TheWindowKeepsColumnWidthsBetweenRuns) {
    settings.Write("Kartotex", "Preference", "Layout", "5");
    StartWindow().show();
    auto* details = Find<QTreeView>("lstManazerDetails");
    details->setColumnWidth(0, 333);
    details->setColumnWidth(3, 99);
    // Closing the window is what writes the widths; the second StartWindow reads them back into a
    // new details view.
    window->close();
    EXPECT_TRUE(settings.values.contains("Kartotex/Preference/ColumnWidths"));

    StartWindow().show();
    details = Find<QTreeView>("lstManazerDetails");
    EXPECT_EQ(details->columnWidth(0), 333);
    EXPECT_EQ(details->columnWidth(3), 99);
}

} // namespace
} // namespace kartotex
