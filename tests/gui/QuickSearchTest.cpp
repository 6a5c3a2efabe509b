/*
 * Checks the quick-search box (Form4) that typing in the folder list opens. Start writes one
 * record whose root holds three files and shows the window with layout setting "5". list() is the
 * folder view that receives the keys, and box() finds the open box or gives null. SelectedText
 * reads the name at the list's selected position. A closed box is only scheduled for deletion, so
 * tests call DeleteClosed before expecting box() to give null.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "gui/browse/FolderListModel.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/search/Form4.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace kartotex {
namespace {

class QuickSearchTest : public AppFixture {
  protected:
    // The record root holds the files notes.txt, readme.txt and Report.doc, listed with details.
    void Start() {
        // Entry order notes.txt, readme.txt, Report.doc, which the expected selections below
        // depend on.
        std::vector<CdItem> items = {MakeItem(0, "/cd/", "/cd/", false, "", ""),
                                     MakeItem(1, "notes.txt", "/cd/", true, "x 0", "4"),
                                     MakeItem(2, "readme.txt", "/cd/", true, "x 0", "4"),
                                     MakeItem(3, "Report.doc", "/cd/", true, "x 0", "4")};
        CatalogueBuilder catalogue;
        catalogue.Add("Hudba", items);
        catalogue.WriteTo(DataHomePath());
        settings.Write("Kartotex", "Preference", "Layout", "5");
        StartWindow().show();
    }
    QAbstractItemView* list() { return window->Browser().lstManazer()->VisibleView(); }
    Form4* box() { return window->findChild<Form4*>(QStringLiteral("Form4")); }
    // A negative position means nothing is selected and gives an empty string.
    QString SelectedText() {
        const int position = window->Browser().lstManazer()->SelectedPosition();
        return position < 0
                   ? QString()
                   : QString::fromStdString(window->Browser().List()->Entries()[position].text);
    }
    // Lets a closed box go.
    static void DeleteClosed() {
        // Deletes the objects scheduled with deleteLater, so the closed box is really gone before
        // the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(QuickSearchTest, TypingSelectsWithoutTheInfoPanelAndEnterClosesOnTheList) {
    Start();
    auto* panelName = FindIn<QLabel>(window.get(), "capFileName");
    ASSERT_EQ(panelName->text(), "notes.txt");
    // The first key both opens the box and becomes its text. With "r", readme.txt is the first
    // name holding it; notes.txt has none.
    QTest::keyClick(list(), Qt::Key_R);
    ASSERT_NE(box(), nullptr);
    auto* field = FindIn<QLineEdit>(box(), "txtSearchText");
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(field->text(), "r");
    EXPECT_EQ(field->cursorPosition(), 1);
    EXPECT_EQ(SelectedText(), "readme.txt");

    // "rep" fails on readme.txt and goes on to Report.doc, so matching ignores case; Backspace
    // back to "re" returns to readme.txt.
    QTest::keyClicks(field, QStringLiteral("ep"));
    EXPECT_EQ(SelectedText(), "Report.doc");
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(SelectedText(), "readme.txt");
    EXPECT_EQ(panelName->text(), "notes.txt"); // a search is not a click

    QSignalSpy started(&window->Browser(), &RecordBrowser::FileActivated);
    QTest::keyClick(field, Qt::Key_Return);
    DeleteClosed();
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(SelectedText(), "readme.txt");
    EXPECT_EQ(started.count(), 0);
    // Answers the message the window shows when the activated file cannot be opened.
    prompt.messageAnswers.enqueue(QMessageBox::Cancel); // the file is not on this machine
    QTest::keyClick(list(), Qt::Key_Return);            // now in the list: as a double-click
    ASSERT_EQ(started.count(), 1);
    // "x 2" is the key of readme.txt, the item of id 2.
    EXPECT_EQ(started[0][0].toString(), "x 2");
}

TEST_F(QuickSearchTest, OnlyDigitsLettersAndTheSignsBetweenThemOpenTheBox) {
    const struct {
        QString typed;
        bool opens;
    } cases[] = {
        {QStringLiteral("0"), true},  {QStringLiteral("z"), true},  {QStringLiteral("R"), true},
        {QStringLiteral("_"), true},  {QStringLiteral(" "), false}, {QStringLiteral("č"), false},
        {QStringLiteral("{"), false}, {QStringLiteral("/"), false},
    };
    Start();
    for (const auto& [typed, opens] : cases) {
        // The character travels only as event text with Qt::Key_unknown, so non-ASCII characters
        // can be sent too.
        QTest::sendKeyEvent(QTest::Click, list(), Qt::Key_unknown, typed, Qt::NoModifier);
        EXPECT_EQ(box() != nullptr, opens) << typed.toStdString();
        if (box() != nullptr) {
            EXPECT_EQ(FindIn<QLineEdit>(box(), "txtSearchText")->text(), typed);
            // Closing after each case means every case starts with no box open.
            QTest::keyClick(FindIn<QLineEdit>(box(), "txtSearchText"), Qt::Key_Escape);
            DeleteClosed();
        }
    }
}

TEST_F(QuickSearchTest, ANewBoxStartsAFreshSearch) {
    Start();
    // Only Report.doc contains "p", so it is selected.
    QTest::keyClick(list(), Qt::Key_P);
    ASSERT_EQ(SelectedText(), "Report.doc");
    QTest::keyClick(FindIn<QLineEdit>(box(), "txtSearchText"), Qt::Key_Escape);
    DeleteClosed();
    // Both notes.txt and Report.doc contain "o"; notes.txt is selected only if the search starts
    // from the top again.
    QTest::keyClick(list(), Qt::Key_O); // from the first entry again, not from Report.doc
    EXPECT_EQ(SelectedText(), "notes.txt");
}

} // namespace
} // namespace kartotex
