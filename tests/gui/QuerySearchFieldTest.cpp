// The search field of the toolbar row: a query searched over all records once the typing pauses,
// its hits in the results list while the keyboard stays in the field.

#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "gui/browse/RecordBrowser.h"
#include "gui/search/FindResultsModel.h"
#include "gui/search/FindResultsWindow.h"
#include "gui/search/QuerySearchField.h"
#include "gui/shared/MainActions.h"
#include "gui/store/CatalogueController.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace kartotex {
namespace {

class QuerySearchFieldTest : public AppFixture {
  protected:
    // The records "Alba" (/a/) and "Hudba" (/cd/) as the sample, "Hudba" with a Czech name
    // besides; "Alba" is shown.
    void Start() {
        std::vector<CdItem> music = SampleItems("/cd/");
        music.push_back(MakeItem(4, "Žluťoučký kůň.txt", "/cd/", true, "x 0", "4", 10));
        CatalogueBuilder catalogue;
        catalogue.Add("Alba", SampleItems("/a/"));
        catalogue.Add("Hudba", music);
        catalogue.WriteTo(DataHomePath());
        settings.Write("Kartotex", "Preference", "Layout", "1");
        StartWindow().show();
        field = Find<QLineEdit>("txtQuery");
        timer = Find<QTimer>("tmrQuery");
        error = Find<QLabel>("lblQueryError");
    }
    // Types `text` over the query, as one key's text: QTest spells out ASCII keys only.
    void Type(const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text, Qt::NoModifier);
    }
    // What the pause in typing does: the query is searched.
    void PauseTyping() {
        ASSERT_TRUE(timer->isActive());
        ASSERT_EQ(timer->interval(), QuerySearchField::kPauseMilliseconds);
        timer->stop();
        ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    }
    FindResultsWindow* Results() { return window->QuerySearch().Results(); }
    // Waits for the end of the search the list runs.
    void WaitForEnd(FindResultsWindow* results) {
        QSignalSpy ended(results, &FindResultsWindow::SearchEnded);
        ASSERT_TRUE(ended.wait());
    }
    static QStringList Paths(const FindResultsWindow& results) {
        QStringList paths;
        const FindResultsModel& model = *results.Results();
        for (int row = 0; row < model.rowCount(); ++row) {
            paths << model.index(row, FindResultsModel::PathColumn).data().toString();
        }
        return paths;
    }

    QLineEdit* field = nullptr;
    QTimer* timer = nullptr;
    QLabel* error = nullptr;
};

TEST_F(QuerySearchFieldTest, TypingFillsTheListOnceTheTypingPausesFirstHitsFirst) {
    Start();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }));
    Type(QStringLiteral("type:file -song"));
    EXPECT_EQ(Results(), nullptr); // nothing is searched while the user types

    PauseTyping();
    FindResultsWindow* results = Results();
    ASSERT_NE(results, nullptr);
    QSignalSpy inserted(results->Results(), &QAbstractItemModel::rowsInserted);
    WaitForEnd(results);
    EXPECT_EQ(Paths(*results),
              (QStringList{"/a/readme.txt", "/cd/readme.txt", "/cd/Žluťoučký kůň.txt"}));
    // The first hit reached the list on its own, before the rest of the search.
    ASSERT_GE(inserted.count(), 2);
    EXPECT_EQ(inserted.first().at(2).toInt(), 0);
    EXPECT_EQ(FindIn<QLabel>(results, "lblCount")->text(), "Hledání dokončeno...  Nalezeno: 3");
    EXPECT_TRUE(results->isVisible());
    // The keyboard stayed in the field.
    EXPECT_EQ(QApplication::activeWindow(), window.get());
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(error->text().isEmpty());
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(QuerySearchFieldTest, AQueryThatCannotBeReadIsToldBesideTheFieldAndNothingIsSearched) {
    const struct {
        const char* query;
        const char* message;
    } cases[] = {
        {"readme foo:x", "Neznámé pole „foo:“ na pozici 8."},
        {"(kůň", "Neuzavřená závorka „(“ na pozici 1."},
        {"size:>abc", "Nelze přečíst velikost „size:>abc“ na pozici 1."},
    };
    Start();
    for (const auto& [query, message] : cases) {
        SCOPED_TRACE(query);
        Type(QString::fromUtf8(query));
        PauseTyping();
        EXPECT_EQ(error->text(), QString::fromUtf8(message));
        EXPECT_EQ(error->textFormat(), Qt::PlainText);
        EXPECT_EQ(Results(), nullptr);
    }
    EXPECT_TRUE(prompt.messages.isEmpty());

    Type(QStringLiteral("kůň"));
    PauseTyping();
    EXPECT_TRUE(error->text().isEmpty());
    ASSERT_NE(Results(), nullptr);
    WaitForEnd(Results());
    EXPECT_EQ(Paths(*Results()), QStringList{"/cd/Žluťoučký kůň.txt"});
}

TEST_F(QuerySearchFieldTest, ANewQueryCancelsTheOneRunningAndItsHitsNeverReachTheList) {
    Start();
    Type(QStringLiteral("readme"));
    PauseTyping();
    FindResultsWindow* results = Results();
    ASSERT_NE(results, nullptr);
    QSignalSpy ended(results, &FindResultsWindow::SearchEnded);
    // The next query comes with the first hit of this one: the rest of its hits and its end are
    // still on their way to the list.
    QMetaObject::Connection nextQuery;
    nextQuery =
        QObject::connect(results->Results(), &QAbstractItemModel::rowsInserted, results, [&] {
            QObject::disconnect(nextQuery);
            Type(QStringLiteral("song"));
            PauseTyping();
        });
    ASSERT_TRUE(ended.wait());
    EXPECT_FALSE(nextQuery);       // the second query was typed
    EXPECT_EQ(Results(), results); // the same list
    EXPECT_EQ(Paths(*results), (QStringList{"/a/A/song.mp3", "/cd/A/song.mp3"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.count(), 1); // the search replaced never tells its end
    EXPECT_EQ(window->findChildren<FindResultsWindow*>().size(), 1);
}

TEST_F(QuerySearchFieldTest, EnterShowsTheSelectedHitElseTheFirstEvenBeforeThePause) {
    Start();
    Type(QStringLiteral("readme OR song"));
    PauseTyping();
    WaitForEnd(Results());
    auto* list = FindIn<QTreeView>(Results(), "lstResults");
    list->setCurrentIndex(Results()->Results()->index(3, 0)); // /cd/readme.txt of "Hudba"
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Hudba");
    EXPECT_EQ(window->Browser().SelectedNodeKey(), "x 3");

    // Enter before the pause searches at once and shows the first hit once the search ends.
    Type(QStringLiteral("in:alba song"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(timer->isActive());
    WaitForEnd(Results());
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Alba");
    EXPECT_EQ(window->Browser().SelectedNodeKey(), "x 2");
}

TEST_F(QuerySearchFieldTest, TheArrowsInTheFieldChooseAHitAndEscapeClosesTheList) {
    Start();
    Type(QStringLiteral("readme OR song"));
    PauseTyping();
    WaitForEnd(Results());
    auto* list = FindIn<QTreeView>(Results(), "lstResults");
    const int count = Results()->Results()->rowCount();
    ASSERT_GE(count, 4);
    const auto selectedRow = [list] { return list->currentIndex().row(); };

    QTest::keyClick(field, Qt::Key_Down); // nothing chosen yet: the first hit
    EXPECT_EQ(selectedRow(), 0);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(selectedRow(), 3);
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(selectedRow(), 2);
    QTest::keyClick(field, Qt::Key_PageDown); // stops at the last hit
    EXPECT_EQ(selectedRow(), count - 1);
    QTest::keyClick(field, Qt::Key_PageUp);
    EXPECT_EQ(selectedRow(), std::max(0, count - 1 - 10));
    EXPECT_EQ(field->text(), QStringLiteral("readme OR song")); // the keys never reach the text

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(Results() != nullptr && Results()->isVisible());
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(QuerySearchFieldTest, TheShortcutAndTabReachTheFieldAndEscapeOnTheListGivesItBack) {
    Start();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }));
    window->Browser().Strom()->setFocus();
    field->setText(QStringLiteral("staré"));
    QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->selectedText(), "staré"); // typing replaces the query
    EXPECT_TRUE(field->focusPolicy() & Qt::TabFocus);
    QWidget* next = window->Browser().Strom();
    while (next != field && next->nextInFocusChain() != window->Browser().Strom()) {
        next = next->nextInFocusChain();
    }
    EXPECT_EQ(next, field);

    Type(QStringLiteral("readme"));
    PauseTyping();
    FindResultsWindow* results = Results();
    WaitForEnd(results);
    results->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([results] { return QApplication::activeWindow() == results; }));
    QTest::keyClick(FindIn<QTreeView>(results, "lstResults"), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return QApplication::activeWindow() == window.get() && QApplication::focusWidget() == field;
    }));
}

} // namespace
} // namespace kartotex
