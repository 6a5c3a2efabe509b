// The settings of the shell: what each stored text reads as, what the main window keeps across a
// restart, and a restored window that always fits on its screen.

#include "support/AppFixture.h"

#include "gui/app/ShellSettings.h"
#include "gui/shared/MainActions.h"

#include <QAction>
#include <QScreen>
#include <QToolBar>

#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace kartotex {
namespace {

// Fixture for the settings tests; the fixture's store keeps each written value in a flat map under
// "section/group/key", which Stored reads directly, so Store and Stored must use the same section
// and group.
class ShellSettingsTest : public AppFixture {
  protected:
    void Store(const char* key, const QString& value) {
        settings.Write("Kartotex", "Preference", key, value);
    }
    QString Stored(const char* key) const {
        return settings.values.value(QString("Kartotex/Preference/") + key);
    }
};

TEST_F(ShellSettingsTest, EmptyStoreReadsAsTheDefaults) {
    const WindowSettings read = ReadWindowSettings(settings);
    EXPECT_TRUE(read.tool1 && read.tool2 && read.tool3 && read.quickInfo);
    EXPECT_EQ(read.layout, ViewMode::Tree);
    EXPECT_EQ(read.state, WindowState::Normal);
    // With nothing stored both sizes read zero, the same value that an unusable stored size reads
    // as below.
    EXPECT_EQ(read.widthTwips, 0);
    EXPECT_EQ(read.heightTwips, 0);
    const GlobalSettings global = ReadGlobalSettings(settings);
    EXPECT_TRUE(global.saveSetting);
    EXPECT_TRUE(global.tempDir.isEmpty());
}

// Each stored text and what it reads as; a value that cannot be used reads as the default.
TEST_F(ShellSettingsTest, StoredTextsReadAsTheirValuesOrTheDefault) {
    // Each case stores one key and leaves the others at their defaults. For the truth values only
    // "False", "false" and "0" turn the default true off, so "-1", "nein" and an empty text read
    // true. Layout reads 0, 3 and 5 as stored, with spaces trimmed, while 6, negatives, fractions,
    // words and a number beyond int read 1. WState keeps 0 to 2, otherwise 0. Sizes drop a
    // fraction ("9000.7" gives 9000), stop at 500000 ("1e30"), and read 0 for negatives and words.
    const struct {
        const char* key;
        const char* stored;
        int read; // the value as a number: truth 0/1, ViewMode, WindowState, twips
    } cases[] = {
        {"Tool1", "False", 0},
        {"Tool1", "True", 1},
        {"Tool1", "false", 0},
        {"Tool1", "0", 0},
        {"Tool1", "-1", 1},
        {"Tool1", "nein", 1},
        {"Tool2", "False", 0},
        {"Tool2", "", 1},
        {"Tool3", "False", 0},
        {"QuickInfo", "0", 0},
        {"QuickInfo", "1", 1},
        {"QuickInfo", "x", 1},
        {"Layout", "0", 0},
        {"Layout", "3", 3},
        {"Layout", " 5 ", 5},
        {"Layout", "6", 1},
        {"Layout", "-1", 1},
        {"Layout", "abc", 1},
        {"Layout", "2.5", 1},
        {"Layout", "99999999999", 1},
        {"WState", "0", 0},
        {"WState", "1", 1},
        {"WState", "2", 2},
        {"WState", "3", 0},
        {"WState", "-2", 0},
        {"WState", "max", 0},
        {"Form1Width", "10500", 10500},
        {"Form1Width", "abc", 0},
        {"Form1Width", "", 0},
        {"Form1Width", "-300", 0},
        {"Form1Width", "9000.7", 9000},
        {"Form1Width", "1e30", 500000},
        {"Form1Height", "8250", 8250},
        {"Form1Height", "výška", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        // Cleared each round so that a key left by an earlier case cannot change this read.
        settings.values.clear();
        Store(c.key, QString::fromUtf8(c.stored));
        const WindowSettings read = ReadWindowSettings(settings);
        // The map picks the field that the case's key feeds; at() throws for a key not listed
        // here, so the table's keys must match these names.
        const std::map<std::string, int> values = {{"Tool1", read.tool1},
                                                   {"Tool2", read.tool2},
                                                   {"Tool3", read.tool3},
                                                   {"QuickInfo", read.quickInfo},
                                                   {"Layout", static_cast<int>(read.layout)},
                                                   {"WState", static_cast<int>(read.state)},
                                                   {"Form1Width", read.widthTwips},
                                                   {"Form1Height", read.heightTwips}};
        EXPECT_EQ(values.at(c.key), c.read);
    }
}

TEST_F(ShellSettingsTest, SaveSettingReadsOneOrZeroElseTheDefault) {
    // Only "0" turns saving off; "2" and "ne" read as the default, true.
    for (const auto& [stored, saving] : {std::pair{"0", false}, std::pair{"1", true},
                                         std::pair{"2", true}, std::pair{"ne", true}}) {
        settings.Write("Kartotex", "Global", "SaveSetting", stored);
        EXPECT_EQ(ReadGlobalSettings(settings).saveSetting, saving) << stored;
    }
}

TEST_F(ShellSettingsTest, WrittenSettingsReadBackAndUseTheStoredTexts) {
    // The fields in order are tool1, tool2, tool3, quickInfo, layout, state, widthTwips and
    // heightTwips, as the tuple below pairs them. Toolbars are written as "True"/"False", but
    // quick info as "0"/"1", and SmallIcons as "3".
    const WindowSettings written{
        false, true, false, false, ViewMode::SmallIcons, WindowState::Normal, 9000, 8100};
    WriteWindowSettings(settings, written);
    EXPECT_EQ(Stored("Tool1"), "False");
    EXPECT_EQ(Stored("Tool2"), "True");
    EXPECT_EQ(Stored("QuickInfo"), "0");
    EXPECT_EQ(Stored("Layout"), "3");
    EXPECT_EQ(Stored("WState"), "0");
    EXPECT_EQ(Stored("Form1Width"), "9000");
    EXPECT_EQ(Stored("Form1Height"), "8100");
    const WindowSettings read = ReadWindowSettings(settings);
    EXPECT_EQ(std::tuple(read.tool1, read.tool2, read.tool3, read.quickInfo, read.layout,
                         read.state, read.widthTwips, read.heightTwips),
              std::tuple(written.tool1, written.tool2, written.tool3, written.quickInfo,
                         written.layout, written.state, written.widthTwips, written.heightTwips));

    // A maximised window leaves the stored size as it was.
    WindowSettings maximised = written;
    maximised.state = WindowState::Maximised;
    maximised.widthTwips = 20000;
    WriteWindowSettings(settings, maximised);
    EXPECT_EQ(Stored("WState"), "2");
    EXPECT_EQ(Stored("Form1Width"), "9000");

    // The global fields are saveSetting, then tempDir; false is written as "0" and the folder as
    // given.
    WriteGlobalSettings(settings, {false, "/media/usb/kopie"});
    EXPECT_EQ(settings.values.value("Kartotex/Global/SaveSetting"), "0");
    EXPECT_EQ(settings.values.value("Kartotex/Global/TempDir"), "/media/usb/kopie");
    const GlobalSettings global = ReadGlobalSettings(settings);
    EXPECT_FALSE(global.saveSetting);
    EXPECT_EQ(global.tempDir, "/media/usb/kopie");
}

TEST_F(ShellSettingsTest, TheWindowComesBackAsItWasLeft) {
    // Stored before StartWindow so the first window reads them; Layout "4" comes back as the list
    // view.
    Store("Tool2", "False");
    Store("QuickInfo", "0");
    Store("Layout", "4");
    Form1& form = StartWindow();
    form.ShowAsConfigured();
    // A hidden Tool2 goes with mnuPolozka unchecked, and quick info off goes with its menu item
    // and its option button unchecked and with Frame2 hidden.
    EXPECT_FALSE(form.Actions().mnuPolozka->isChecked());
    EXPECT_FALSE(form.Actions().Tool2->isVisibleTo(&form));
    EXPECT_TRUE(form.Actions().Tool1->isVisibleTo(&form));
    EXPECT_FALSE(form.Actions().mnuQuick->isChecked());
    EXPECT_FALSE(form.Actions().optionButtons.quickInfo->isChecked());
    EXPECT_FALSE(Find<QWidget>("Frame2")->isVisible());
    EXPECT_EQ(form.CurrentViewMode(), ViewMode::List);

    // As the values stored after close show, mnuPolozka toggles Tool2 and mnuMoznosti toggles
    // Tool3.
    form.Actions().mnuPolozka->trigger();  // shown again
    form.Actions().mnuMoznosti->trigger(); // hidden
    form.Actions().views.smallIcon->trigger();
    // Closing is what writes the settings: the checks below read what close stored, including
    // Layout "3" for the small icons chosen.
    form.close();
    EXPECT_EQ(Stored("Tool1"), "True");
    EXPECT_EQ(Stored("Tool2"), "True");
    EXPECT_EQ(Stored("Tool3"), "False");
    EXPECT_EQ(Stored("QuickInfo"), "0");
    EXPECT_EQ(Stored("Layout"), "3");

    // A second window started on the same store must come back with Tool3 hidden and small icons.
    Form1& again = StartWindow();
    again.ShowAsConfigured();
    EXPECT_FALSE(again.Actions().mnuMoznosti->isChecked());
    EXPECT_FALSE(again.Actions().Tool3->isVisibleTo(&again));
    EXPECT_EQ(again.CurrentViewMode(), ViewMode::SmallIcons);
}

TEST_F(ShellSettingsTest, LeavingMaximisedKeepsTheStoredSizeAndStartsMaximised) {
    Store("Form1Width", "10500");
    Store("Form1Height", "8250");
    Form1& form = StartWindow();
    form.ShowAsConfigured();
    // Maximised after being shown at the stored size. On close WState becomes "2" while the stored
    // width and height stay as they were, and the next start opens maximised.
    form.showMaximized();
    form.close();
    EXPECT_EQ(Stored("WState"), "2");
    EXPECT_EQ(Stored("Form1Width"), "10500");
    EXPECT_EQ(Stored("Form1Height"), "8250");

    Form1& again = StartWindow();
    again.ShowAsConfigured();
    EXPECT_TRUE(again.isMaximized());
}

TEST_F(ShellSettingsTest, BadStoredValuesStartTheDefaultWindow) {
    // Each value here is unusable. The window opens with the tree, in the normal state, and at its
    // minimum size because both sizes read 0; closing writes the defaults "1" and "0" over the bad
    // texts.
    Store("Layout", "17");
    Store("WState", "7");
    Store("Form1Width", "breit");
    Store("Form1Height", "-40");
    Form1& form = StartWindow();
    form.ShowAsConfigured();
    EXPECT_EQ(form.CurrentViewMode(), ViewMode::Tree);
    EXPECT_FALSE(form.isMaximized() || form.isMinimized());
    EXPECT_EQ(form.size(), form.minimumSize());
    form.close();
    EXPECT_EQ(Stored("Layout"), "1");
    EXPECT_EQ(Stored("WState"), "0");
}

// A size stored on a larger screen, or one beyond reason, gives a window within the screen it
// opens on; a window placed beyond every screen comes back onto its screen.
TEST_F(ShellSettingsTest, ARestoredWindowFitsOnItsScreen) {
    // "500000" is the largest size any stored text reads as, and "60000" is a smaller size; the
    // window is expected to fill the available area exactly, so both must be larger than it.
    for (const char* stored : {"500000", "60000"}) {
        SCOPED_TRACE(stored);
        Store("Form1Width", stored);
        Store("Form1Height", stored);
        Form1& form = StartWindow();
        // Moved to the right of and above the screen before it is shown, so that fitting the
        // window must also bring its position back.
        form.move(5000, -3000);
        form.ShowAsConfigured();
        const QRect available = form.screen()->availableGeometry();
        EXPECT_TRUE(available.contains(form.frameGeometry()))
            << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
            << form.frameGeometry().width() << "x" << form.frameGeometry().height();
        // An oversized stored size is cut to exactly the available area of the screen.
        EXPECT_EQ(form.frameGeometry().size(), available.size());
        form.close();
    }
}

} // namespace
} // namespace kartotex
