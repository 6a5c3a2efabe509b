// The help menu and the about window: the pages open where the program keeps them, the page of
// shortcuts and the manual keep in step with the menus and the command line, and the about window
// tells the version it was built as.

#include "support/AppFixture.h"

#include "cli/CommandLine.h"
#include "gui/info/frmAbout.h"
#include "platform/ProgramFiles.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>

#include <algorithm>

namespace kartotex {
namespace {

// Adds two helpers to AppFixture: reading a page from the program's own files and opening the
// about window through its menu action.
class HelpTest : public AppFixture {
  protected:
    // Reads the page from its program file path as UTF-8; a failed open is reported with the name,
    // but reading still goes on, so the caller gets an empty text instead of stopping.
    QString ProgramText(const QString& name) const {
        QFile file(ProgramFilePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return QString::fromUtf8(file.readAll());
    }
    // Triggers the about action on the running window, then finds the window it opened by the
    // object name frmAbout among the main window's children.
    frmAbout* OpenAbout() {
        window->Actions().mnuAboutPrg->trigger();
        return FindIn<frmAbout>(window.get(), "frmAbout");
    }
};

// Captions keep '&' before the mnemonic letter, so removing it gives the text a page shows:
// "&Kontakt" becomes "Kontakt".
QString Caption(const QAction* action) {
    return action->text().remove('&');
}

// Renders the HTML through QTextDocument so tags and entities are gone, then collapses each run of
// whitespace to one space, so a caption still matches where the page breaks it across lines.
QString PlainText(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

// The entries of the menu bar and the item menu, submenus included.
QList<QAction*> MenuEntries(Form1& form) {
    QList<QAction*> entries;
    // The item menu is listed first because the menu bar does not reach it.
    QList<QMenu*> menus = {form.Actions().mnuTreeMenu};
    for (QAction* top : form.menuBar()->actions()) {
        menus << top->menu();
    }
    // Breadth-first: each submenu found is queued behind the menus still to read, and the entry
    // that opens it is kept too, so a submenu's own caption is checked as well.
    while (!menus.isEmpty()) {
        for (QAction* entry : menus.takeFirst()->actions()) {
            if (entry->menu() != nullptr) {
                menus << entry->menu();
            }
            // Separators have no caption or shortcut to look for.
            if (!entry->isSeparator()) {
                entries << entry;
            }
        }
    }
    return entries;
}

TEST_F(HelpTest, HelpPagesOpenWhereTheProgramKeepsThemNeverFromTheDataHome) {
    Form1& form = StartWindow();
    form.Actions().mnuHelp->trigger();
    form.Actions().mnuKeyShortcuts->trigger();
    ASSERT_EQ(prompt.opened.size(), 2);
    // The manual is expected first and the shortcut page second, each as a local file that exists
    // under the program files.
    for (const auto& [url, name] :
         {std::pair{prompt.opened[0], "manual.htm"}, std::pair{prompt.opened[1], "klavesy.htm"}}) {
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(url.fileName(), name);
        EXPECT_TRUE(QFile::exists(url.toLocalFile())) << url.toString().toStdString();
    }

    // A manual.htm in the data folder must not change which file the help action opens.
    WriteFile("manual.htm", "<p>vlastní</p>"); // user data cannot stand in for a program file
    prompt.openSucceeds = false;               // no browser: the user is told where the page is
    form.Actions().mnuHelp->trigger();
    // The failed open is still recorded, with the same program-file URL as the first time.
    EXPECT_EQ(prompt.opened.last(), prompt.opened[0]);
    ASSERT_EQ(prompt.messages.size(), 1);
    // The warning names the full local path so the user can still find the page.
    EXPECT_EQ(prompt.messages[0].text, "Pro soubor '" + prompt.opened[0].toLocalFile() +
                                           "' se nepodařilo spustit žádnou aplikaci.");
    EXPECT_EQ(prompt.messages[0].title, "Nelze spustit");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Warning);
}

TEST_F(HelpTest, EveryShortcutOfTheMenusIsOnTheShortcutPageWithItsCommand) {
    Form1& form = StartWindow();
    QList<QStringList> rows; // the cells of each row of the page's tables
    // Lazy matches with DotMatchesEverythingOption pair each <tr> with its own </tr> even when a
    // row spans lines; cells may be td or th.
    const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                 QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression cell(QStringLiteral("<t[dh]>(.*?)</t[dh]>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    for (const auto& rowMatch : row.globalMatch(ProgramText(QStringLiteral("klavesy.htm")))) {
        QStringList cells;
        for (const auto& cellMatch : cell.globalMatch(rowMatch.captured(1))) {
            cells << PlainText(cellMatch.captured(1));
        }
        rows << cells;
    }
    // Counts the shortcuts checked, so the lower bound at the end fails if the walk finds no
    // menus.
    int shortcuts = 0;
    for (const QAction* entry : MenuEntries(form)) {
        for (const QKeySequence& shortcut : entry->shortcuts()) {
            // PortableText gives the same key names on every platform, the form written on the
            // page.
            const QString keys = shortcut.toString(QKeySequence::PortableText);
            const bool listed = std::any_of(rows.begin(), rows.end(), [&](const QStringList& r) {
                // The first cell must be the keys exactly; the second only has to end with the
                // caption, so a menu path written before it still counts.
                return r.size() >= 2 && r[0] == keys && r[1].endsWith(Caption(entry));
            });
            EXPECT_TRUE(listed) << keys.toStdString() << " " << Caption(entry).toStdString();
            ++shortcuts;
        }
    }
    EXPECT_GE(shortcuts, 23);
}

TEST_F(HelpTest, TheManualNamesEveryMenuEntryAndEveryCommandOfTheCommandLine) {
    Form1& form = StartWindow();
    // The manual is reduced to plain text once, so every caption is searched in the text a reader
    // sees.
    const QString manual = PlainText(ProgramText(QStringLiteral("manual.htm")));
    for (const QAction* entry : MenuEntries(form)) {
        if (entry != form.Actions().mnuSendToTemp) { // its caption is the folder chosen
            EXPECT_TRUE(manual.contains(Caption(entry))) << Caption(entry).toStdString();
        }
    }
    // Matches each kartotex usage line, with or without the --home option, and captures the first
    // word after it as the command.
    const QRegularExpression command(QStringLiteral(R"(kartotex (?:\[--home DIR\] )?(\S+))"));
    int commands = 0;
    for (const auto& match : command.globalMatch(UsageText())) {
        const QString word = match.captured(1);
        // A word starting with '[' is an option block, not a command name.
        if (!word.startsWith('[')) {
            // The manual may write a command with or without the --home option.
            EXPECT_TRUE(manual.contains("kartotex [--home DIR] " + word) ||
                        manual.contains("kartotex " + word))
                << word.toStdString();
            ++commands;
        }
    }
    // At least five commands must be found, so an empty usage text cannot pass.
    EXPECT_GE(commands, 5);
}

TEST_F(HelpTest, TheAboutWindowShowsTheBuiltVersionAndSwitchesPages) {
    StartWindow();
    frmAbout* about = OpenAbout();
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isModal());
    EXPECT_EQ(about->windowTitle(), "O programu");
    // KARTOTEX_VERSION is a string literal joined to "v", so the label must read the built version
    // exactly; the pattern below also asks for three numeric parts.
    const QString version = FindIn<QLabel>(about, "lblversion")->text();
    EXPECT_EQ(version, "v" KARTOTEX_VERSION);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"(^v\d+\.\d+\.\d+$)")).match(version).hasMatch());
    EXPECT_EQ(FindIn<QLabel>(about, "lblTitle")->text(), "Kartotex");

    // Page1 and Page2 are the two pages cmdOK switches between, and the window opens on Page1.
    auto* page1 = FindIn<QWidget>(about, "Page1");
    auto* page2 = FindIn<QWidget>(about, "Page2");
    auto* contact = FindIn<QPushButton>(about, "cmdOK");
    EXPECT_TRUE(page1->isVisible());
    EXPECT_FALSE(page2->isVisible());
    // Each click on cmdOK toggles ContactPageShown and the visible page; the second click returns
    // to Page1 with the caption unchanged.
    QTest::mouseClick(contact, Qt::LeftButton);
    EXPECT_TRUE(about->ContactPageShown());
    EXPECT_TRUE(page2->isVisible());
    EXPECT_FALSE(page1->isVisible());
    QTest::mouseClick(contact, Qt::LeftButton);
    EXPECT_FALSE(about->ContactPageShown());
    EXPECT_TRUE(page1->isVisible());
    EXPECT_EQ(contact->text(), "&Kontakt");

    // QPointer turns null once the about window object is destroyed; waiting covers a destruction
    // that comes after the click returns.
    QPointer<frmAbout> closing = about;
    QTest::mouseClick(FindIn<QPushButton>(about, "Command1"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&closing] { return closing.isNull(); }));
}

// The contact page points at what is real: the manual and the data folder, no invented addresses.
TEST_F(HelpTest, TheContactLinksOpenTheManualAndTheDataFolder) {
    StartWindow();
    frmAbout* about = OpenAbout();
    // Each link's href is taken from the label's rich text and emitted as linkActivated, the
    // signal a click on the link sends.
    for (const char* name : {"lblManualLink", "lblDataLink"}) {
        auto* link = FindIn<QLabel>(about, name);
        const QRegularExpressionMatch href =
            QRegularExpression(QStringLiteral("href=\"([^\"]+)\"")).match(link->text());
        ASSERT_TRUE(href.hasMatch()) << name;
        emit link->linkActivated(href.captured(1));
    }
    ASSERT_EQ(prompt.opened.size(), 2);
    // The manual link opens the program's manual file, the data link the data home folder, in that
    // order.
    EXPECT_EQ(prompt.opened[0], QUrl::fromLocalFile(ProgramFilePath(QStringLiteral("manual.htm"))));
    EXPECT_EQ(prompt.opened[1], QUrl::fromLocalFile(context.dataHome));
    // Every label of the about window, on both pages, must hold no mail or web address marker.
    for (const QLabel* label : about->findChildren<QLabel*>()) {
        for (const char* invented : {"@", "mailto:", "http:", "https:", "www."}) {
            EXPECT_FALSE(label->text().contains(invented)) << label->text().toStdString();
        }
    }
}

} // namespace
} // namespace kartotex
