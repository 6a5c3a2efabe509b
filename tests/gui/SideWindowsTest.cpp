// The windows that open beside the main window: where they open, how they close, that they do
// not cover the main window for good, that their short columns show whole; the main window's
// first size, its status texts of any length, and what its empty tree tells a newcomer.

#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"
#include "support/ShownText.h"

#include "gui/app/MainWindowTitle.h"
#include "gui/app/StatusPanel.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/search/DuplicatesModel.h"
#include "gui/search/DuplicatesWindow.h"
#include "gui/search/FindController.h"
#include "gui/search/FindResultsModel.h"
#include "gui/search/FindResultsWindow.h"
#include "gui/search/Form12.h"
#include "gui/search/Form6.h"
#include "gui/search/IndexColumn.h"
#include "gui/shared/MainActions.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <functional>

namespace kartotex {
namespace {

// Files whose sizes, dates and types make wide texts in the short columns.
std::vector<CdItem> WideItems(const std::string& place) {
    // Item 0 is the folder itself, under its own path; the files are 5 × 1024 × 1024 + 251 × 1024
    // = 5,499,904 bytes and 1023 × 1024 × 1024 = 1,072,693,248 bytes, just under 1 GiB.
    std::vector<CdItem> items = {
        MakeItem(0, place, place, false, "", ""),
        MakeItem(1, "píseň.mp3", place, true, "x 0", "4", 5 * 1024 * 1024 + 251 * 1024),
        MakeItem(2, "neznámý.xyz", place, true, "x 0", "4", 1023 * 1024 * 1024)};
    // The same late date, with two digits in each field, is set on the folder and on both files,
    // so every row has a long modification text.
    for (CdItem& item : items) {
        item.modified = "28.12.2026 23:58:59";
    }
    return items;
}

class SideWindowsTest : public AppFixture {
  protected:
    // "Hudba" and its copy "Záloha"; the main window stands in the screen's bottom right corner,
    // where a window opened over it would reach past the screen.
    Form1& StartInCorner() {
        // Both records use the wide items, so the short columns of every side window get long
        // texts to fit.
        CatalogueBuilder catalogue;
        catalogue.Add("Hudba", WideItems("/cd/")).Add("Záloha", WideItems("/zaloha/"));
        WriteFile("data/cdlist.idx", catalogue.listBytes);
        WriteFile("data/cddata.idx", catalogue.dataBytes);
        // Layout "1" reads as the tree view, so the window opens with its tree shown.
        settings.Write("Kartotex", "Preference", "Layout", "1");
        Form1& form = StartWindow();
        form.ShowAsConfigured();
        const QRect screen = form.screen()->availableGeometry();
        // Puts the window's middle on the screen's bottom-right corner; half the window then lies
        // past the screen, and a side window centred on it would too.
        form.move(screen.right() - form.frameGeometry().width() / 2,
                  screen.bottom() - form.frameGeometry().height() / 2);
        return form;
    }
    // Searches all records for "píseň" and waits for SearchEnded so that the results list is
    // filled before the checks; it returns null if no results window appeared, and a search that
    // never ends fails the EXPECT.
    FindResultsWindow* OpenResults() {
        window->Actions().mnuSearch->trigger();
        Form6* find = window->Finder().FindWindow();
        FindIn<QLineEdit>(find, "Text1")->setText("píseň");
        FindIn<QCheckBox>(find, "chkAll")->setChecked(true);
        FindIn<QCheckBox>(find, "chkList")->setChecked(true);
        FindIn<QPushButton>(find, "Command1")->click();
        auto* results = window->findChild<FindResultsWindow*>();
        if (results != nullptr) {
            QSignalSpy ended(results, &FindResultsWindow::SearchEnded);
            EXPECT_TRUE(ended.wait());
        }
        return results;
    }
    QWidget* OpenIndex() {
        window->Actions().mnuDictionary->trigger();
        return FindIn<Form12>(window.get(), "Form12");
    }
    QWidget* OpenDuplicates() {
        window->Actions().mnuDuplicates->trigger();
        return FindIn<DuplicatesWindow>(window.get(), "DuplicatesWindow");
    }
    // Pairs a name for SCOPED_TRACE with a function that opens one side window and returns it, so
    // a test can loop over all of them.
    struct Opener {
        const char* name;
        std::function<QWidget*()> open;
    };
    std::vector<Opener> SideWindows() {
        return {{"results", [this] { return OpenResults(); }},
                {"index", [this] { return OpenIndex(); }},
                {"duplicates", [this] { return OpenDuplicates(); }}};
    }
};

TEST_F(SideWindowsTest, OpenCentredOnTheMainWindowAndWhollyOnItsScreen) {
    Form1& form = StartInCorner();
    const QRect screen = form.screen()->availableGeometry();
    // Each side window must lie wholly on the available area and sit flush with its bottom-right
    // corner, where it was pushed back from past the screen.
    for (const Opener& opener : SideWindows()) {
        SCOPED_TRACE(opener.name);
        QWidget* side = opener.open();
        ASSERT_NE(side, nullptr);
        const QRect placed = side->frameGeometry();
        EXPECT_TRUE(screen.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "×" << placed.height();
        // Pushed back from the corner the main window's middle would have put it past.
        EXPECT_EQ(placed.right(), screen.right());
        EXPECT_EQ(placed.bottom(), screen.bottom());
        side->close();
    }
}

TEST_F(SideWindowsTest, ANewWindowOverAMainWindowInTheMiddleHasTheSameMiddle) {
    Form1& form = StartInCorner();
    const QRect screen = form.screen()->availableGeometry();
    // Centres the main window: the screen's middle less half of the window's outer size.
    form.move(screen.center() -
              QPoint(form.frameGeometry().width() / 2, form.frameGeometry().height() / 2));
    for (const Opener& opener : SideWindows()) {
        SCOPED_TRACE(opener.name);
        QWidget* side = opener.open();
        ASSERT_NE(side, nullptr);
        // A Manhattan distance of up to 2 allows one pixel on each axis for halving odd sizes.
        EXPECT_LE(
            (side->frameGeometry().center() - form.frameGeometry().center()).manhattanLength(), 2);
        side->close();
    }
}

// A dialog stays above the window it belongs to; these are windows of their own.
TEST_F(SideWindowsTest, TheIndexAndTheDuplicatesAreWindowsOfTheirOwnNotDialogs) {
    StartInCorner();
    for (QWidget* side : {OpenIndex(), OpenDuplicates()}) {
        SCOPED_TRACE(side->objectName().toStdString());
        // A plain Qt::Window that is not modal, so the window does not stay above the main window.
        EXPECT_EQ(side->windowType(), Qt::Window);
        EXPECT_FALSE(side->isModal());
    }
}

TEST_F(SideWindowsTest, EscapeClosesEveryWindowThatLeavesTheMainWindowUsable) {
    StartInCorner();
    std::vector<Opener> openers = SideWindows();
    // Adds the find window, the new record form, the record chooser and the tip, each of which
    // must also be non-modal and close on Escape.
    openers.push_back({"find", [this] {
                           window->Actions().mnuSearch->trigger();
                           return static_cast<QWidget*>(window->Finder().FindWindow());
                       }});
    openers.push_back({"new record", [this] {
                           window->Actions().mnuNew->trigger();
                           return window->findChild<QWidget*>("Form2");
                       }});
    openers.push_back({"record chooser", [this] {
                           window->Actions().mnuList->trigger();
                           return window->findChild<QWidget*>("Form10");
                       }});
    openers.push_back({"tip", [this] {
                           window->Actions().mnuTipnTricks->trigger();
                           return window->findChild<QWidget*>("frmTip");
                       }});
    for (const Opener& opener : openers) {
        SCOPED_TRACE(opener.name);
        // The QPointer turns null if the window deletes itself on closing; the wait below accepts
        // either that or a window that is only hidden.
        QPointer<QWidget> side = opener.open();
        ASSERT_FALSE(side.isNull());
        ASSERT_TRUE(side->isVisible());
        EXPECT_FALSE(side->isModal());
        side->activateWindow();
        // Activated first so that the key event reaches this window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(side));
        // The key goes where the window's keyboard focus is, or to the window itself.
        QWidget* focused = side->focusWidget();
        QTest::keyClick(focused != nullptr ? focused : side.data(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&side] { return side.isNull() || !side->isVisible(); }));
    }
}

TEST_F(SideWindowsTest, TheResultsButtonStopsTheSearchAndThenClosesTheWindow) {
    StartInCorner();
    QPointer<FindResultsWindow> results = OpenResults();
    ASSERT_FALSE(results.isNull());
    auto* button = FindIn<QPushButton>(results.data(), "cmdCancel");
    EXPECT_TRUE(button->isEnabled());
    // The search has already ended here, so the button reads "&Zavřít"; waiting for the pointer to
    // turn null shows that the click deletes the window.
    EXPECT_EQ(button->text(), "&Zavřít");
    button->click();
    EXPECT_TRUE(QTest::qWaitFor([&results] { return results.isNull(); }));
}

TEST_F(SideWindowsTest, ShortColumnsShowTheirTextsWhole) {
    StartInCorner();
    // OpenResults, OpenIndex and OpenDuplicates run in this order as the array is built, so all
    // three windows are open at once during the loop.
    const struct {
        QWidget* window;
        const char* list;
        std::vector<int> columns;
    } cases[] = {
        {OpenResults(),
         "lstResults",
         {FindResultsModel::SizeColumn, FindResultsModel::ModifiedColumn}},
        {OpenIndex(),
         "lstSeznam",
         {static_cast<int>(IndexColumn::Size), static_cast<int>(IndexColumn::Type)}},
        {OpenDuplicates(), "lstDuplicates", {DuplicatesModel::kSizeColumn}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        auto* list = FindIn<QTreeView>(c.window, c.list);
        // Expanded so that the rows under each record count towards the width hint of each column.
        list->expandAll();
        // QTreeView declares sizeHintForColumn as protected, so the call goes through the
        // QAbstractItemView reference, where it is public, and still reaches the tree's override.
        const QAbstractItemView& view = *list;
        QHeaderView* header = list->header();
        for (int column : c.columns) {
            SCOPED_TRACE(column);
            // The section must be at least as wide as its widest cell and as its header text, and
            // it must end inside the viewport, so that no text is cut.
            EXPECT_GE(header->sectionSize(column), view.sizeHintForColumn(column));
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
            EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                      list->viewport()->width());
        }
    }
}

TEST_F(SideWindowsTest, ALongStatusIsCutToThePanelAndShownWholeAsItsTooltip) {
    Form1& form = StartInCorner();
    auto* panel = Find<StatusPanel>("SbarPanel2");
    const QString shortText = QStringLiteral("Záznam načten...");
    // The 300 'd' characters make a path wider than any panel, and the angle-bracket text must
    // come back unchanged in the tooltip.
    const QString longText = QStringLiteral("Záznam byl exportován do souboru /home/uživatel/") +
                             QString(300, QLatin1Char('d')) + QStringLiteral("/<b>hudba</b>.csv");
    const int width = form.width();
    for (const QString& text : {shortText, longText}) {
        SCOPED_TRACE(text.size());
        form.ShowStatus(text);
        EXPECT_EQ(panel->text(), text);
        EXPECT_EQ(form.width(), width); // the text never widens the window
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->ShownText()),
                  panel->contentsRect().width());
        QToolTip::hideText();
        // A ToolTip help event at the panel's centre asks for a tooltip the way hovering the mouse
        // would.
        QHelpEvent ask(QEvent::ToolTip, panel->rect().center(),
                       panel->mapToGlobal(panel->rect().center()));
        QApplication::sendEvent(panel, &ask);
        if (text == shortText) {
            EXPECT_EQ(panel->ShownText(), text);
            EXPECT_FALSE(QToolTip::isVisible());
        } else {
            // A cut text ends with U+2026, the ellipsis, and the whole text appears only in the
            // tooltip.
            EXPECT_TRUE(panel->ShownText().endsWith(QChar(0x2026)));
            ASSERT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(AsShown(QToolTip::text()), text);
        }
    }
    QToolTip::hideText();
}

TEST_F(SideWindowsTest, TheFirstStartOpensTwoThirdsOfTheScreenInItsMiddle) {
    Form1& form = StartWindow(); // nothing stored: the first start
    form.ShowAsConfigured();
    const QRect screen = form.screen()->availableGeometry();
    const QRect outer = form.frameGeometry();
    // The frame is the outer size less the inner size; the outer size expected is two thirds of
    // the available area, e.g. 1920 × 1080 gives 1280 × 720, but never less than the minimum inner
    // size plus the frame.
    const QSize frame = outer.size() - form.size();
    const QSize expected = (screen.size() * 2 / 3).expandedTo(form.minimumSize() + frame);
    // A tolerance of one pixel allows for rounding in the integer two-thirds.
    EXPECT_LE(std::abs(outer.width() - expected.width()), 1) << outer.width();
    EXPECT_LE(std::abs(outer.height() - expected.height()), 1) << outer.height();
    EXPECT_LE((outer.center() - screen.center()).manhattanLength(), 2)
        << outer.center().x() << "," << outer.center().y();
}

TEST_F(SideWindowsTest, TheEmptyTreeTellsANewcomerHowToMakeTheFirstRecord) {
    const struct {
        bool recordStored;
        bool hintShown;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recordStored);
        CatalogueBuilder catalogue;
        if (c.recordStored) {
            catalogue.Add("Hudba", SampleItems());
        }
        WriteFile("data/cdlist.idx", catalogue.listBytes);
        WriteFile("data/cddata.idx", catalogue.dataBytes);
        Form1& form = StartWindow();
        form.ShowAsConfigured();
        auto* hint = Find<QLabel>("lblEmptyCatalogue");
        EXPECT_EQ(hint->isVisible(), c.hintShown);
        // The hint must sit inside the tree widget itself, not elsewhere in the window.
        EXPECT_TRUE(window->Browser().Strom()->isAncestorOf(hint));
        // The hint must name the menu path, its shortcut, the wizard and F5.
        for (const char* named : {"Záznam → Nový", "Ctrl+N", "Průvodce", "F5"}) {
            EXPECT_TRUE(hint->text().contains(QString::fromUtf8(named))) << named;
        }
        form.close();
    }
}

TEST(MainWindowTitleTest, NamesTheMajorAndMinorNumberOfTheBuild) {
    const struct {
        const char* build;
        const char* title;
    } cases[] = {
        {"2.0.4", "Kartotex v2.0"}, {"3.12.1", "Kartotex v3.12"}, {"2.1", "Kartotex v2.1"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MainWindowTitle(QString::fromLatin1(c.build)), QString::fromLatin1(c.title))
            << c.build;
    }
}

} // namespace
} // namespace kartotex
