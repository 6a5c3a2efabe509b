// What can break in the windows without any command failing: shortcuts and menu accelerators
// that collide, objectNames the tests and the code find controls by, and pictures that do not
// load.

#include "support/AppFixture.h"

#include "core/base/PictureIndex.h"
#include "gui/app/frmSplash.h"
#include "gui/scan/Form2.h"
#include "gui/scan/Form3.h"
#include "gui/shared/Form8.h"
#include "gui/shared/MainActions.h"
#include "gui/shared/Pictures.h"

#include <QAction>
#include <QDirIterator>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace kartotex {
namespace {

// The objectNames set in `window` and in everything it holds, its menus included, but not in
// the dialogs it owns, which are windows of their own. Qt's own parts ("qt_...") are left out.
void CollectNames(const QObject* object, const QObject* window, QStringList& names) {
    if (object != window && qobject_cast<const QDialog*>(object) != nullptr) {
        return;
    }
    if (!object->objectName().isEmpty() && !object->objectName().startsWith("qt_")) {
        names << object->objectName();
    }
    for (const QObject* child : object->children()) {
        CollectNames(child, window, names);
    }
}

// Each name that occurs more than once.
QStringList Repeated(QStringList names) {
    names.sort();
    QStringList repeated;
    for (qsizetype i = 1; i < names.size(); ++i) {
        if (names[i] == names[i - 1] && !repeated.contains(names[i])) {
            repeated << names[i];
        }
    }
    return repeated;
}

// The letter after "&" in a caption, or none.
QChar Accelerator(const QString& caption) {
    const qsizetype marker = caption.indexOf('&');
    return marker >= 0 && marker + 1 < caption.size() ? caption[marker + 1].toLower() : QChar();
}

// Checks that the icon draws a picture of exactly `size` pixels.
void ExpectDrawn(const QIcon& icon, int size, const QString& what) {
    const QPixmap picture = icon.pixmap(QSize(size, size));
    EXPECT_FALSE(picture.isNull()) << what.toStdString();
    EXPECT_EQ(picture.size(), QSize(size, size)) << what.toStdString();
}

using WindowStructureTest = AppFixture;

TEST_F(WindowStructureTest, NoTwoCommandsOfTheMainWindowShareAShortcut) {
    Form1& form = StartWindow();
    QMap<QString, QString> owners; // shortcut → the action that has it
    int shortcuts = 0;
    for (const QAction* action : form.findChildren<QAction*>()) {
        for (const QKeySequence& shortcut : action->shortcuts()) {
            const QString key = shortcut.toString(QKeySequence::PortableText);
            EXPECT_FALSE(owners.contains(key))
                << key.toStdString() << ": " << owners.value(key).toStdString() << " and "
                << action->objectName().toStdString();
            owners.insert(key, action->objectName());
            ++shortcuts;
        }
    }
    EXPECT_GE(shortcuts, 18); // the menu bar's and the item menu's were all seen

    // The item menu is never shown while its shortcuts are pressed: the window holds them.
    for (QAction* entry : form.Actions().mnuTreeMenu->actions()) {
        if (!entry->shortcut().isEmpty()) {
            EXPECT_TRUE(form.actions().contains(entry)) << entry->objectName().toStdString();
        }
    }
}

TEST_F(WindowStructureTest, AcceleratorsAreUniqueWithinEachMenu) {
    Form1& form = StartWindow();
    QList<const QWidget*> menus = {form.menuBar()};
    for (const QMenu* menu : form.findChildren<QMenu*>()) {
        menus << menu;
    }
    for (const QWidget* menu : menus) {
        QMap<QChar, QString> owners;
        for (const QAction* entry : menu->actions()) {
            const QChar letter = Accelerator(entry->text());
            if (letter.isNull()) {
                continue;
            }
            EXPECT_FALSE(owners.contains(letter))
                << menu->objectName().toStdString() << ": " << owners.value(letter).toStdString()
                << " and " << entry->text().toStdString();
            owners.insert(letter, entry->text());
        }
    }
    EXPECT_GE(menus.size(), 5);
}

TEST_F(WindowStructureTest, ObjectNamesAreUniqueWithinEachWindow) {
    Form1& form = StartWindow();
    frmSplash splash;
    Form3 busy;
    const std::pair<const char*, QWidget*> windows[] = {
        {"Form1", &form},
        {"Form2", &form.NewRecordDialog()},
        {"Form3", &busy},
        {"Form8", &form.Progress()},
        {"Form12", FindIn<QWidget>(&form, "Form12")},
        {"frmSplash", &splash}};
    for (const auto& [name, window] : windows) {
        QStringList names;
        CollectNames(window, window, names);
        EXPECT_EQ(window->objectName(), name);
        EXPECT_GE(names.size(), 3) << name;
        EXPECT_EQ(Repeated(names), QStringList()) << name;
    }
}

TEST_F(WindowStructureTest, EveryPictureLoadsAtTheSizeItIsShownIn) {
    // Every picture compiled in, whatever uses it.
    int pictures = 0;
    for (QDirIterator file(":/icons", QDirIterator::Subdirectories); file.hasNext();) {
        const QString path = file.next();
        if (file.fileInfo().isFile()) {
            ExpectDrawn(QIcon(path), 16, path);
            ++pictures;
        }
    }
    EXPECT_GE(pictures, kPictureCount + 1);

    // The item pictures by number, in the tree and small icons (16) and in large icons (32).
    for (int index = 1; index <= kPictureCount; ++index) {
        for (const int size : {16, 32}) {
            ExpectDrawn(TypePicture(index), size, QString("type picture %1").arg(index));
        }
    }
    ExpectDrawn(ItemIcon(kClosedFolderImage, kOpenFolderImage), 16, "folder in the tree");
    ExpectDrawn(ProgramIcon(), 64, "program");

    // The pictures the windows ask for by name.
    Form1& form = StartWindow();
    for (const QToolBar* toolbar :
         {form.Actions().Tool1, form.Actions().Tool2, form.Actions().Tool3}) {
        for (const QAction* button : toolbar->actions()) {
            ExpectDrawn(button->icon(), 16, button->objectName());
        }
    }
    for (const char* name : {"cmdPathList", "Command3", "Command4"}) {
        ExpectDrawn(FindIn<QToolButton>(&form.NewRecordDialog(), name)->icon(), 16, name);
    }
}

} // namespace
} // namespace kartotex
