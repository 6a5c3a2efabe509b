/*
 * Checks the properties window that the main window opens for a tree node, using one record
 * "Hudba" of five items. Start writes that catalogue and can also store media details for chosen
 * item paths. It then shows the window with layout setting "1". ShowProperties selects a row,
 * queues its checks and triggers the properties action. The checks must have run before the action
 * returns, so the form is expected to run its own modal loop, which the queued call ends by
 * clicking Command1. Nested dialogs such as the MP3 tag window (Form7) are checked the same way
 * from inside that call.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "core/app/RecordLoadSave.h"
#include "core/companion/CompanionStore.h"
#include "core/store/CatalogueLock.h"

#include "gui/browse/Form5.h"
#include "gui/browse/Form7.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/TreeModel.h"
#include "gui/shared/MainActions.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace kartotex {
namespace {

// 0 /cd/   1 song.mp3 (tagged)   2 LOUD.MP3   3 readme   4 Album (a folder)
std::vector<CdItem> Items() {
    // 3 * 1024 * 1024 + 2048 = 3 147 776 bytes, which the size line must show as "3 Mb 2 Kb".
    CdItem song = MakeItem(1, "song.mp3", "/cd/", true, "x 0", "4", 3 * 1024 * 1024 + 2048);
    song.created = "1.2.2003 04:05:06";
    song.accessed = "2.2.2003";
    song.modified = "3.2.2003 07:08:09";
    // Fields in the order the tag window shows them: title, artist, album, comment, year and
    // genre.
    song.mp3 = {"Píseň", "Kapela", "Deska", "Poznámka", "1999", "Rock"};
    // The position of each item in this list is the row the tests pass to ShowProperties; row 0 is
    // the record root.
    return {MakeItem(0, "/cd/", "/cd/", false, "", ""), song,
            MakeItem(2, "LOUD.MP3", "/cd/", true, "x 0", "4", 10),
            MakeItem(3, "readme", "/cd/", true, "x 0", "4", 1),
            MakeItem(4, "Album", "/cd/", false, "x 0", "4")};
}

class PropertiesTest : public AppFixture {
  protected:
    // `details` are kept in the companion database for the items of these paths.
    void Start(const std::vector<std::pair<std::string, MediaDetails>>& details = {}) {
        CatalogueBuilder catalogue;
        catalogue.Add("Hudba", Items());
        catalogue.WriteTo(DataHomePath());
        // Without details the companion database is not written at all, so the file-of-details
        // case is also the no-database case.
        if (!details.empty()) {
            const CataloguePaths paths = CataloguePathsIn(DataHomePath());
            const ItemTable items = TableOf(Items());
            std::vector<ItemExtras> rows;
            for (const auto& [path, read] : details) {
                // Starts at 1 to skip the root. A detail is stored only for an item whose
                // ItemExtrasPath under "/cd/" equals its key, so an unknown key adds no row.
                for (std::size_t row = 1; row < items.ItemCount(); ++row) {
                    if (ItemExtrasPath(items[row], "/cd/") == path) {
                        rows.push_back({path, items[row].size(), std::string(items[row].modified()),
                                        std::nullopt, read});
                    }
                }
            }
            const CatalogueLock lock(paths);
            // The record list holds only "Hudba", so entry 0 is the record these rows belong to.
            ASSERT_FALSE(
                WriteItemExtras(lock, paths, ReadRecordList(paths).entries.at(0), rows).failed);
        }
        settings.Write("Kartotex", "Preference", "Layout", "1");
        StartWindow().show();
    }
    // Opens the properties of the node of `row` and runs `look` while the window is up.
    void ShowProperties(std::size_t row, const std::function<void(Form5*)>& look) {
        QTreeView* tree = window->Browser().Strom();
        tree->setCurrentIndex(window->Browser().Tree()->IndexOfRow(row));
        bool looked = false;
        // The zero timer fires only once an event loop runs, which here is the one the properties
        // form starts inside trigger().
        QTimer::singleShot(0, window.get(), [&] {
            auto* form = FindIn<Form5>(window.get(), "Form5");
            EXPECT_TRUE(form->isVisible());
            look(form);
            looked = true;
            FindIn<QPushButton>(form, "Command1")->click();
        });
        window->Actions().mnuProperties->trigger();
        EXPECT_TRUE(looked);
        // Command1 must have closed the form rather than deleted it, since it is still found by
        // name.
        EXPECT_FALSE(FindIn<Form5>(window.get(), "Form5")->isVisible());
    }
    static QString Label(const QObject* form, const char* name) {
        return FindIn<QLabel>(form, name)->text();
    }
};

TEST_F(PropertiesTest, ShowsEverythingTheRecordHoldsAboutAnMp3Song) {
    Start();
    ShowProperties(1, [](Form5* form) {
        EXPECT_EQ(form->windowTitle(), "Vlastnosti");
        EXPECT_EQ(Label(form, "lblFileName"), "song.mp3");
        EXPECT_EQ(Label(form, "lblType"), "Zvuková nahrávka"); // the default file type row
        EXPECT_EQ(Label(form, "lblPath"), "/cd/");
        EXPECT_EQ(FindIn<QLabel>(form, "lblPath")->toolTip(), "/cd/");
        // 3 Mb from the 3 * 1024 * 1024 bytes and 2 Kb from the 2048 bytes left over.
        EXPECT_EQ(Label(form, "lblSize"), "3 Mb 2 Kb");
        EXPECT_EQ(Label(form, "lblCreate"), "1.2.2003 04:05:06");
        EXPECT_EQ(Label(form, "lblOpen"), "2.2.2003");
        EXPECT_EQ(Label(form, "lblChange"), "3.2.2003 07:08:09");
        EXPECT_FALSE(FindIn<QLabel>(form, "imgIcon")->pixmap().isNull());
        auto* info = FindIn<QPushButton>(form, "cmdProperties");
        EXPECT_EQ(info->text(), "&Info o mp3");
        ASSERT_TRUE(info->isEnabled());

        bool tagShown = false;
        // Queued on the form, so it runs inside the tag window's own loop, which starts when
        // cmdProperties is clicked.
        QTimer::singleShot(0, form, [&] {
            auto* tag = FindIn<Form7>(form, "Form7");
            EXPECT_TRUE(tag->isModal());
            EXPECT_EQ(tag->windowTitle(), "Informace o MP3");
            EXPECT_EQ(Label(tag, "lblTitle"), "Píseň");
            EXPECT_EQ(Label(tag, "lblArtist"), "Kapela");
            EXPECT_EQ(Label(tag, "lblAlbum"), "Deska");
            EXPECT_EQ(Label(tag, "lblComment"), "Poznámka");
            EXPECT_EQ(Label(tag, "lblYear"), "1999");
            EXPECT_EQ(Label(tag, "lblGengre"), "Rock");
            tagShown = true;
            FindIn<QPushButton>(tag, "Command1")->click();
        });
        info->click();
        EXPECT_TRUE(tagShown);
    });
}

TEST_F(PropertiesTest, TypeLineNeverKeepsThePreviousItemsText) {
    Start();
    // In the order that would leave a stale text: a song, then a file of no known type.
    const std::pair<std::size_t, const char*> shown[] = {
        {1, "Zvuková nahrávka"}, {3, "Neznámý"},          {4, "Složka souborů"},
        {3, "Neznámý"},          {2, "Zvuková nahrávka"}, {0, "Hlavní kořen databáze"},
    };
    for (const auto& [row, type] : shown) {
        ShowProperties(row, [&](Form5* form) {
            EXPECT_EQ(Label(form, "lblType"), type) << row;
            // Upper-case "MP3" is no song here; only song.mp3 offers its tag.
            EXPECT_EQ(FindIn<QPushButton>(form, "cmdProperties")->isEnabled(), row == 1) << row;
        });
    }
}

TEST_F(PropertiesTest, ShowsTheDetailsKeptOfAFileAsPlainTextAndNoLinesForAFileWithout) {
    // The camera make carries markup to show that the labels print it literally. The taken time
    // "2019-05-04 12:34:56" must show as "4.5.2019 12:34:56".
    MediaDetails photo{"2019-05-04 12:34:56", "<b>Canon</b>", "EOS", 4000, 3000, {}};
    MediaDetails sound;
    // 3 723 000 ms is 3723 s, which is 1 h 2 min 3 s, shown as "1:02:03".
    sound.durationMs = 3'723'000;
    // readme (row 3) gets no details, so all its lines must be hidden.
    Start({{"song.mp3", sound}, {"LOUD.MP3", photo}});
    const char* const lines[] = {"lblTaken", "lblCamera", "lblPixels", "lblDuration"};
    const struct {
        std::size_t row;
        std::vector<QString> shown; // per line; empty for a hidden one
    } cases[] = {
        {2, {"4.5.2019 12:34:56", "<b>Canon</b> EOS", "4000 × 3000", ""}},
        {1, {"", "", "", "1:02:03"}},
        {3, {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        ShowProperties(c.row, [&](Form5* form) {
            for (std::size_t line = 0; line < std::size(lines); ++line) {
                const auto* value = FindIn<QLabel>(form, lines[line]);
                // A line is visible exactly when the case expects a non-empty text for it.
                EXPECT_EQ(value->isVisible(), !c.shown[line].isEmpty()) << c.row << lines[line];
                if (value->isVisible()) {
                    EXPECT_EQ(value->text(), c.shown[line]) << c.row << lines[line];
                    EXPECT_EQ(value->textFormat(), Qt::PlainText);
                }
            }
        });
    }
}

TEST_F(PropertiesTest, NothingOpensWithoutASelectedNode) {
    Start();
    // findChild is used below because no form may exist at all.
    window->Browser().Strom()->selectionModel()->clear();
    window->Actions().itemButtons.properties->trigger();
    EXPECT_EQ(window->findChild<Form5*>("Form5"), nullptr);
}

} // namespace
} // namespace kartotex
