// The options dialog: its controls, what it stores and what it leaves alone, and a restart on
// what it stored.

#include "support/AppFixture.h"

#include "gui/app/Form13.h"
#include "gui/shared/MainActions.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <stdexcept>
#include <vector>

namespace kartotex {
namespace {

// Fixture that reaches the options dialog only through the main window's preference action. It
// reads back what the dialog stored under Kartotex/Global in the fixture's in-memory settings.
class Form13Test : public AppFixture {
  protected:
    // Starts the main window on first use, triggers the preference action and returns the single
    // Form13 child. It throws when there are none or several, so every way of leaving the dialog
    // must delete it for the next Open in the same test to succeed.
    Form13& Open() {
        if (!window) {
            StartWindow();
        }
        // Closed dialogs are removed by deferred deletion, so flushing those events first leaves
        // findChildren with only the dialog just opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed ones
        window->Actions().mnuPreference->trigger();
        const auto dialogs = window->findChildren<Form13*>();
        if (dialogs.size() != 1) {
            throw std::runtime_error("not one options dialog open");
        }
        // Held in a QPointer so a test can watch it turn null once the dialog is deleted.
        dialog = dialogs.front();
        return *dialog;
    }
    // Looks up a named child of the current dialog, so it is only usable after Open.
    template <typename T> T* Control(const char* name) { return FindIn<T>(dialog.data(), name); }
    void Click(const char* name) { Control<QAbstractButton>(name)->click(); }
    // An absent key reads as "(none)", which tells a key never written apart from one stored as an
    // empty string.
    QString Global(const char* key) const {
        return settings.values.value(QString("Kartotex/Global/") + key, "(none)");
    }

    QPointer<Form13> dialog;
};

TEST_F(Form13Test, OpensModallyOnTheStoredSettings) {
    settings.Write("Kartotex", "Global", "SaveSetting", "0");
    settings.Write("Kartotex", "Global", "TempDir", "/media/usb/kopie");
    // The settings are written before the dialog opens, so it must read them at load: the stored
    // "0" unchecks Check1 and the stored folder fills txtTempDir.
    Form13& options = Open();
    EXPECT_TRUE(options.isVisible());
    EXPECT_EQ(options.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(options.windowTitle(), "Možnosti aplikace Kartotex");
    EXPECT_FALSE(options.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes leave the user no way to resize the window.
    EXPECT_EQ(options.minimumSize(), options.maximumSize()); // fixed border

    EXPECT_FALSE(Control<QCheckBox>("Check1")->isChecked());
    EXPECT_EQ(Control<QLineEdit>("txtTempDir")->text(), "/media/usb/kopie");

    EXPECT_EQ(Control<QCheckBox>("Check1")->text(), "Ukládat globální nastavení");
    EXPECT_EQ(Control<QCheckBox>("Check1")->toolTip(), "Má si Kartotex pamatovat nastavení?");
    EXPECT_EQ(Control<QLabel>("Label1")->text(), "Adresář pro odesílání souborů a složek:");
    EXPECT_EQ(Control<QLineEdit>("txtTempDir")->toolTip(),
              "Definujte adresář, do kterého se budou odesílat soubory pomocí příkazu "
              "\"Odeslat do...\"");
    EXPECT_EQ(Control<QToolButton>("cmdPathList")->toolTip(), "Zde můžete nalistovat cestu");
    EXPECT_FALSE(Control<QToolButton>("cmdPathList")->icon().isNull());
    EXPECT_EQ(Control<QPushButton>("Command1")->text(), "&Ok");
    EXPECT_TRUE(Control<QPushButton>("Command1")->isDefault());
    EXPECT_EQ(Control<QPushButton>("Command2")->text(), "&Zrušit");
    options.close();
}

TEST_F(Form13Test, OkStoresBothSettingsAsTheyStand) {
    Open();
    // The test writes no settings first, so this checks the defaults: Check1 checked and an empty
    // folder field.
    EXPECT_TRUE(Control<QCheckBox>("Check1")->isChecked()); // "SaveSetting" defaults to 1
    EXPECT_TRUE(Control<QLineEdit>("txtTempDir")->text().isEmpty());
    Click("Check1");
    Control<QLineEdit>("txtTempDir")->setText("/home/jana/Odeslané");
    // Ok writes both keys at once; Check1 was toggled off, so SaveSetting becomes "0".
    Click("Command1");
    EXPECT_EQ(Global("SaveSetting"), "0");
    EXPECT_EQ(Global("TempDir"), "/home/jana/Odeslané");
    // Flushing deferred deletes shows that Ok deletes the dialog instead of only hiding it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()); // closed and gone

    // An emptied folder is stored empty.
    Open();
    // The reopened dialog reads back the "0" stored by the first Ok.
    EXPECT_FALSE(Control<QCheckBox>("Check1")->isChecked());
    Control<QLineEdit>("txtTempDir")->clear();
    Click("Check1");
    Click("Command1");
    EXPECT_EQ(Global("SaveSetting"), "1");
    EXPECT_EQ(Global("TempDir"), "");
}

TEST_F(Form13Test, CancelEscapeAndTheCloseBoxStoreNothing) {
    // Each lambda is one way out of the dialog; the same edits are made before each, and none may
    // reach the settings.
    for (const auto& leave : std::vector<std::function<void(Form13&)>>{
             [this](Form13&) { Click("Command2"); },
             [](Form13& options) { QTest::keyClick(&options, Qt::Key_Escape); },
             [](Form13& options) { options.close(); }}) {
        Form13& options = Open();
        // Queued answer that the folder chooser returns instead of asking the user.
        prompt.folderAnswers << "/media/cd";
        Click("cmdPathList");
        EXPECT_EQ(Control<QLineEdit>("txtTempDir")->text(), "/media/cd");
        Click("Check1");
        leave(options);
        EXPECT_FALSE(options.isVisible());
        // "(none)" means the key was never written, not even with its old value.
        EXPECT_EQ(Global("SaveSetting"), "(none)");
        EXPECT_EQ(Global("TempDir"), "(none)");
    }
}

TEST_F(Form13Test, TheFolderChooserFillsTheFieldAndItsCancelKeepsIt) {
    Open();
    Control<QLineEdit>("txtTempDir")->setText("/home/jana/typed");
    // An empty answer is how a cancelled chooser is given; the field then keeps what was typed.
    prompt.folderAnswers << ""; // cancelled
    Click("cmdPathList");
    ASSERT_EQ(prompt.folderPrompts.size(), 1);
    EXPECT_EQ(prompt.folderPrompts[0], "Vyberte složku pro odesílání souborů a složek");
    EXPECT_EQ(Control<QLineEdit>("txtTempDir")->text(), "/home/jana/typed");

    prompt.folderAnswers << "/srv/archiv";
    Click("cmdPathList");
    EXPECT_EQ(Control<QLineEdit>("txtTempDir")->text(), "/srv/archiv");
    Click("Command1");
    EXPECT_EQ(Global("TempDir"), "/srv/archiv");
}

// The running program keeps what it read at start-up: the window settings are still stored at
// this exit, and from the next start on neither restored nor stored; the send-to entry names the
// new folder from the next start.
TEST_F(Form13Test, ItsSettingsTakeEffectAtTheNextStart) {
    // A Layout value is stored before start, so the check at the end can see whether the first
    // window overwrote it.
    settings.Write("Kartotex", "Preference", "Layout", "4");
    Open();
    // Check1 starts checked, so this click turns remembering off; the running window ignores the
    // change.
    Click("Check1");
    Control<QLineEdit>("txtTempDir")->setText("/srv/kopie");
    Click("Command1");
    // The send-to entry still shows the text it got at start-up, because the folder is read only
    // when the window starts.
    EXPECT_EQ(window->Actions().mnuSendToTemp->text(), ".> Nedefinováno <");
    // Saving was on when this window started, so closing it still writes the layout chosen here
    // over the preset value.
    window->Actions().views.details->trigger();
    window->close();
    EXPECT_EQ(settings.values.value("Kartotex/Preference/Layout"), "5");

    // A fresh window reads SaveSetting "0". It restores no view mode and writes no layout at
    // close, so Layout keeps what the first window stored.
    Form1& again = StartWindow();
    again.show();
    EXPECT_EQ(again.Actions().mnuSendToTemp->text(), "/srv/kopie");
    EXPECT_EQ(again.CurrentViewMode(), ViewMode::None); // not restored
    again.Actions().views.tree->trigger();
    again.close();
    EXPECT_EQ(settings.values.value("Kartotex/Preference/Layout"), "5"); // not stored
}

} // namespace
} // namespace kartotex
