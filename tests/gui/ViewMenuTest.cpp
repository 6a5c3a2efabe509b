// The five views from the keyboard: the submenu "Zobrazení" with Ctrl+1 … Ctrl+5, the view shown
// checked there and, for the list styles, in the drop-down of the toolbar's "ListView" button.

#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "gui/browse/FolderListView.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/shared/MainActions.h"
#include "gui/store/CatalogueController.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QTreeView>

namespace kartotex {
namespace {

class ViewMenuTest : public AppFixture {
  protected:
    Form1& StartOn(const char* layout) {
        CatalogueBuilder catalogue;
        catalogue.Add("Hudba", SampleItems());
        catalogue.WriteTo(DataHomePath());
        settings.Write("Kartotex", "Preference", "Layout", layout);
        Form1& form = StartWindow();
        form.show();
        return form;
    }
    QAction* CheckedView() { return actions().views.group->checkedAction(); }
    QAction* CheckedStyle() { return actions().listStyles.group->checkedAction(); }
};

TEST_F(ViewMenuTest, ControlAndADigitShowsTheViewChecksItAndFocusesIt) {
    Form1& form = StartOn("1");
    // Shortcuts reach the active window only; the progress window of the load had the focus.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }));

    const ViewEntries& views = actions().views;
    const ListStyleEntries& styles = actions().listStyles;
    const struct {
        Qt::Key digit;
        ViewMode mode;
        QAction* entry;
        QAction* dropDownEntry; // none for the tree
        const char* caption;    // the toolbar's
    } cases[] = {
        {Qt::Key_2, ViewMode::LargeIcons, views.bigIcon, styles.bigIcon, "Velké ikony"},
        {Qt::Key_3, ViewMode::SmallIcons, views.smallIcon, styles.smallIcon, "Malé ikony"},
        {Qt::Key_4, ViewMode::List, views.list, styles.list, "Seznam"},
        {Qt::Key_5, ViewMode::Details, views.details, styles.details, "Podrobnosti"},
        {Qt::Key_1, ViewMode::Tree, views.tree, nullptr, "Strukturované zobrazení (strom)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QTest::keyClick(&form, c.digit, Qt::ControlModifier);
        EXPECT_EQ(form.CurrentViewMode(), c.mode);
        EXPECT_EQ(CheckedView(), c.entry);
        EXPECT_EQ(CheckedStyle(), c.dropDownEntry);
        EXPECT_EQ(c.entry->text().remove('&'), c.caption);
        if (c.dropDownEntry != nullptr) {
            EXPECT_EQ(c.dropDownEntry->text(), c.caption);
        }
        const QWidget* shown = c.mode == ViewMode::Tree
                                   ? static_cast<QWidget*>(window->Browser().Strom())
                                   : window->Browser().lstManazer()->VisibleView();
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), shown);
    }
    EXPECT_EQ(actions().optionButtons.tree->toolTip(), "Strukturované zobrazení (strom)");
    EXPECT_EQ(
        FindIn<QMenu>(&form, "mnuView")->actions(),
        (QList<QAction*>{views.tree, views.bigIcon, views.smallIcon, views.list, views.details}));
}

// What is checked follows the view shown, whichever command or stored setting chose it.
TEST_F(ViewMenuTest, TheShownViewIsCheckedWhateverChoseIt) {
    StartOn("0"); // no view chosen yet: the list in its first style, details
    EXPECT_EQ(CheckedView(), actions().views.details);
    EXPECT_EQ(CheckedStyle(), actions().listStyles.details);

    StartOn("3");
    EXPECT_EQ(CheckedView(), actions().views.smallIcon);
    EXPECT_EQ(CheckedStyle(), actions().listStyles.smallIcon);

    actions().optionButtons.tree->trigger();
    EXPECT_EQ(CheckedView(), actions().views.tree);
    EXPECT_EQ(CheckedStyle(), nullptr);

    actions().listStyles.list->trigger();
    EXPECT_EQ(CheckedView(), actions().views.list);
    EXPECT_EQ(CheckedStyle(), actions().listStyles.list);

    actions().optionButtons.listView->trigger(); // the button itself: details
    EXPECT_EQ(CheckedView(), actions().views.details);
    EXPECT_EQ(CheckedStyle(), actions().listStyles.details);

    actions().views.details->trigger(); // the checked entry again stays checked
    EXPECT_EQ(CheckedView(), actions().views.details);
}

TEST_F(ViewMenuTest, TheKeyboardStaysWithTheMainWindowAfterEveryLoad) {
    CatalogueBuilder catalogue;
    catalogue.Add("Alba", SampleItems("/a/")).Add("Hudba", SampleItems("/h/"));
    catalogue.WriteTo(DataHomePath());
    Form1& form = StartWindow(); // loads the first record before the window shows
    form.ShowAsConfigured();
    EXPECT_TRUE(QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }));

    auto* records = Find<QComboBox>("cmbCdList");
    records->setCurrentIndex(1);
    emit records->activated(1); // a load under the progress window, while the window is active
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Hudba");
    EXPECT_TRUE(QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }));
}

} // namespace
} // namespace kartotex
