#pragma once
// Every command of the main window: the menu bar, the three toolbars with their captions, and
// the item menu popped up over the tree and the list. Each action's objectName is its menu
// entry's name; toolbar buttons are named after their toolbar and key ("Tool3_ListView").

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

namespace kartotex {

class MainActions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainActions)

  public:
    // Builds the menu bar of `window` and the toolbars, and registers the item menu's shortcuts.
    explicit MainActions(QMainWindow* window);

    QAction* Menu(const QString& name) const;                          // e.g. "mnuSave"
    QAction* Button(const QString& toolbar, const QString& key) const; // e.g. "Tool3", "open"
    QToolBar* Toolbar(int number) const;                               // 1 to 3
    QWidget* ToolbarRow() const { return toolbarRow_; }
    QMenu* ItemMenu() const { return mnuTreeMenu_; }
    QMenu* ToolbarsMenu() const { return mnuToolBars_; }

  private:
    QAction* AddEntry(QMenu* menu, const char* name, const QString& caption,
                      const QKeySequence& shortcut = {});
    QAction* AddButton(QToolBar* toolbar, const QString& key, const QString& tooltip,
                       const QString& picture);
    void BuildMenuBar(QMainWindow* window);
    void BuildItemMenu(QMainWindow* window);
    void BuildToolbars(QMainWindow* window);

    QHash<QString, QAction*> entries_;
    QHash<QString, QAction*> buttons_;
    QToolBar* toolbars_[3] = {};
    QWidget* toolbarRow_ = nullptr;
    QMenu* mnuTreeMenu_ = nullptr;
    QMenu* mnuToolBars_ = nullptr;
};

} // namespace kartotex
