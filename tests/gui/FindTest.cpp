/*
 * Tests the find command and find-next in the main window over two records. The cases are the rule
 * that find works only in the tree, silence when no record is shown, selecting and expanding a
 * hit, and how FindController's next-row position moves on, wraps and resets. They also cover the
 * "finished" messages, discarding or keeping the form's settings, and a search of all records with
 * one question per hit. Tests act through the window's actions and the Form6 controls found by
 * name, and queue answers on the prompt before the step that asks. They then check the selected
 * key, the messages and FindNextRow.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "core/app/Messages.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/TreeModel.h"
#include "gui/search/FindController.h"
#include "gui/search/Form6.h"
#include "gui/store/CatalogueController.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeView>

namespace kartotex {
namespace {

class FindTest : public AppFixture {
  protected:
    // The records "Alba" (/a/) and "Hudba" (/cd/), each the folder A holding song.mp3 beside
    // readme.txt; "Alba" is shown, in the view mode given (1 the tree, 5 the list).
    void Start(int viewMode = 1) {
        // Both records share SampleItems, so each has keys x 0 to x 3 in the same rows.
        CatalogueBuilder catalogue;
        catalogue.Add("Alba", SampleItems("/a/"));
        catalogue.Add("Hudba", SampleItems("/cd/"));
        catalogue.WriteTo(DataHomePath());
        settings.Write("Kartotex", "Preference", "Layout", QString::number(viewMode));
        StartWindow().show();
    }
    FindController& finder() { return window->Finder(); }
    // Null while no form exists. It is fetched again on each use, since after Command2 the window
    // returns null.
    Form6* form() { return finder().FindWindow(); }
    template <typename T> T* Control(const char* name) { return FindIn<T>(form(), name); }
    // Opens the find window and searches the record shown for `text` in names only.
    void FindInNames(const QString& text) {
        window->Actions().mnuSearch->trigger();
        Control<QLineEdit>("Text1")->setText(text);
        Control<QCheckBox>("Check1")->setChecked(false);
        Control<QPushButton>("Command1")->click();
    }
    void FindAgain() { window->Actions().mnuSearchAgain->trigger(); }
    QString SelectedKey() { return window->Browser().SelectedNodeKey(); }
    QStringList MessageTexts() const {
        QStringList texts;
        for (const MessageRequest& asked : prompt.messages) {
            texts << asked.text;
        }
        return texts;
    }
};

// Layout 5 is the list view. Each of the four actions, menu and item bar alike, tells the
// tree-only rule once and creates no form.
TEST_F(FindTest, OutsideTheTreeBothCommandsOnlyTellTheRule) {
    Start(5);
    for (QAction* command :
         {window->Actions().mnuSearch, window->Actions().itemButtons.search,
          window->Actions().mnuSearchAgain, window->Actions().itemButtons.searchAgain}) {
        prompt.messages.clear();
        command->trigger();
        ASSERT_EQ(prompt.messages.size(), 1) << command->objectName().toStdString();
        EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8(messages::kFindTreeOnly));
        EXPECT_EQ(prompt.messages[0].title, "Upozornění");
        EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Information);
        EXPECT_EQ(prompt.messages[0].buttons, QMessageBox::Ok);
        EXPECT_EQ(form(), nullptr);
    }
}

TEST_F(FindTest, WithNoRecordShownNeitherCommandDoesAnything) {
    settings.Write("Kartotex", "Preference", "Layout", "5"); // not even the tree rule is told
    StartWindow().show();
    ASSERT_EQ(window->CurrentRecord().tree.NodeCount(), 0u);
    // The messages are cleared so that only the two commands' messages would count.
    prompt.messages.clear(); // whatever the start told
    window->Actions().mnuSearch->trigger();
    FindAgain();
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(form(), nullptr);
}

TEST_F(FindTest, HitSelectsTheNodeInsideItsFolderAndFindNextGoesOn) {
    Start();
    // "M" matches song.mp3 (x 2) first, then readme.txt.
    FindInNames(QStringLiteral("M")); // song.mp3 in A, then readme.txt
    EXPECT_EQ(SelectedKey(), "x 2");
    // Folder A, at row 1, is expanded so the hit is visible.
    EXPECT_TRUE(window->Browser().Strom()->isExpanded(
        window->Browser().Tree()->IndexOfRow(1))); // the folder A
    EXPECT_FALSE(form()->isVisible());
    // The next search starts at row 3, one after the hit in row 2.
    EXPECT_EQ(finder().FindNextRow(), 3u);
    EXPECT_TRUE(prompt.messages.isEmpty());

    FindAgain();
    EXPECT_EQ(SelectedKey(), "x 3");
    EXPECT_EQ(FindIn<QLabel>(window.get(), "capFileName")->text(), "readme.txt");
    // The hit was on the last row: find next starts afresh with the window.
    EXPECT_EQ(finder().FindNextRow(), 0u);
    FindAgain();
    EXPECT_TRUE(form()->isVisible());
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(FindTest, NoFurtherHitIsToldEveryTimeWithoutStartingAgain) {
    Start();
    FindInNames(QStringLiteral("song"));
    ASSERT_EQ(SelectedKey(), "x 2");
    // Only x 2 matches "song". Each FindAgain says the search is finished and keeps position 3,
    // unlike the wrap at the last row above.
    FindAgain();
    FindAgain();
    ASSERT_EQ(prompt.messages.size(), 2);
    for (const MessageRequest& asked : prompt.messages) {
        EXPECT_EQ(asked.text, "Hledání dokončeno");
        EXPECT_EQ(asked.title, "Vyhledat");
        EXPECT_EQ(asked.icon, QMessageBox::Information);
    }
    EXPECT_EQ(SelectedKey(), "x 2");
    EXPECT_EQ(finder().FindNextRow(), 3u);
}

TEST_F(FindTest, ClosingWithZrusitDiscardsTheSettings) {
    Start();
    window->Actions().mnuSearch->trigger();
    Control<QLineEdit>("Text1")->setText(QStringLiteral("song"));
    Control<QCheckBox>("Check1")->setChecked(false);
    Control<QCheckBox>("chkCele")->setChecked(true);
    Control<QCheckBox>("chkAll")->setChecked(true);
    Control<QTabBar>("TabStrip1")->setCurrentIndex(1);
    Control<QRadioButton>("optAlbum")->setChecked(true);
    // Command2 destroys the form. The reopened form shows the defaults: empty text, Check1 on,
    // first tab with Pic1 visible, and optVse chosen.
    Control<QPushButton>("Command2")->click();
    EXPECT_EQ(form(), nullptr);

    window->Actions().mnuSearch->trigger();
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isVisible());
    EXPECT_EQ(Control<QLineEdit>("Text1")->text(), "");
    EXPECT_TRUE(Control<QCheckBox>("Check1")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("chkCele")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("chkAll")->isChecked());
    EXPECT_EQ(Control<QTabBar>("TabStrip1")->currentIndex(), 0);
    EXPECT_TRUE(Control<QWidget>("Pic1")->isVisible());
    EXPECT_TRUE(Control<QRadioButton>("optVse")->isChecked());
}

TEST_F(FindTest, HiddenWindowKeepsItsSettingsForFindNext) {
    Start();
    window->Actions().mnuSearch->trigger();
    Control<QTabBar>("TabStrip1")->setCurrentIndex(1);
    Control<QLineEdit>("txtSearchMp3")->setText(QStringLiteral("song"));
    // The search runs on the tag tab with "song", finds nothing, and hides the form; reopening
    // shows the tab and text kept.
    Control<QPushButton>("Command1")->click();
    // No item has tag texts.
    ASSERT_EQ(MessageTexts(), QStringList{"Hledání dokončeno"});
    window->Actions().mnuSearch->trigger();
    EXPECT_EQ(Control<QTabBar>("TabStrip1")->currentIndex(), 1);
    EXPECT_EQ(Control<QLineEdit>("txtSearchMp3")->text(), "song");
}

TEST_F(FindTest, AllRecordsNameTheRecordOfEachHitUntilCancelled) {
    const QString first = QStringLiteral("Vámi hledaný text byl nalezen v záznamu 'Alba'...");
    const QString second = QStringLiteral("Vámi hledaný text byl nalezen v záznamu 'Hudba'...");
    const struct {
        QList<QMessageBox::StandardButton> answers;
        QStringList told;
    } cases[] = {
        {{QMessageBox::Retry, QMessageBox::Retry}, {first, second, "Hledání dokončeno..."}},
        {{QMessageBox::Cancel}, {first}},
        {{QMessageBox::Retry, QMessageBox::Cancel}, {first, second}},
    };
    Start();
    for (const auto& [answers, told] : cases) {
        prompt.messages.clear();
        for (const QMessageBox::StandardButton answer : answers) {
            prompt.messageAnswers.enqueue(answer);
        }
        window->Actions().mnuSearch->trigger();
        Control<QLineEdit>("Text1")->setText(QStringLiteral("README"));
        Control<QCheckBox>("chkAll")->setChecked(true);
        Control<QPushButton>("Command1")->click();
        EXPECT_EQ(MessageTexts(), told);
        for (const MessageRequest& asked : prompt.messages) {
            EXPECT_EQ(asked.title, "Hledání");
            EXPECT_EQ(asked.icon, QMessageBox::Information);
        }
        // Only the first question's buttons are checked.
        EXPECT_EQ(prompt.messages[0].buttons, QMessageBox::Retry | QMessageBox::Cancel);
        EXPECT_FALSE(FindIn<QWidget>(window.get(), "Form8")->isVisible());
        // A search of all records leaves the shown record's selection on the root.
        EXPECT_EQ(SelectedKey(), "x 0"); // nothing selected in the record shown
    }
}

TEST_F(FindTest, FindNextWithAllRecordsChosenOpensTheWindow) {
    Start();
    FindInNames(QStringLiteral("song"));
    // With chkAll set on the hidden form, find-next opens the form instead of searching on.
    window->Actions().mnuSearch->trigger();
    Control<QCheckBox>("chkAll")->setChecked(true);
    form()->hide();
    FindAgain();
    EXPECT_TRUE(form()->isVisible());
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(FindTest, LoadingAnotherRecordStartsFindNextAtTheFirstRow) {
    Start();
    FindInNames(QStringLiteral("song"));
    ASSERT_EQ(finder().FindNextRow(), 3u);
    // Choosing another record resets the position to 0, so FindAgain opens the form.
    window->Catalogue().ChooseRecord(1); // "Hudba"
    EXPECT_EQ(finder().FindNextRow(), 0u);
    FindAgain();
    EXPECT_TRUE(form()->isVisible());
}

} // namespace
} // namespace kartotex
