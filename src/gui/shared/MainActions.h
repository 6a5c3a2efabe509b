#pragma once
// Every command of the main window, built once: the menu bar, the item menu popped up over the
// tree and the list, and the three toolbars with their captions. Each menu action's objectName
// is its entry's name; toolbar buttons are named after their toolbar and key ("Tool3_ListView").

#include <QtGlobal>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QString;
class QToolBar;
class QWidget;

namespace kartotex {

// Tool1, "Záznam": the record commands.
struct RecordButtons {
    QAction* newRecord = nullptr;
    QAction* rename = nullptr;
    QAction* save = nullptr;
    QAction* deleteRecord = nullptr;
    QAction* listing = nullptr;
};

// Tool2, "Položka": the commands on the selected item.
struct ItemButtons {
    QAction* rename = nullptr;
    QAction* deleteItem = nullptr;
    QAction* properties = nullptr;
    QAction* search = nullptr;
    QAction* searchAgain = nullptr;
    QAction* download = nullptr;
};

// Tool3, "Možnosti": the presentation and the tools.
struct OptionButtons {
    QAction* open = nullptr;
    QAction* close = nullptr;
    QAction* tree = nullptr;
    QAction* listView = nullptr;
    QAction* quickInfo = nullptr;
    QAction* fileTypes = nullptr;
    QAction* dictionary = nullptr;
    QAction* wizard = nullptr;
};

// The drop-down menu of the "ListView" button: the four list styles, the shown one checked.
struct ListStyleEntries {
    QAction* bigIcon = nullptr;
    QAction* smallIcon = nullptr;
    QAction* list = nullptr;
    QAction* details = nullptr;
    QActionGroup* group = nullptr;
};

// The submenu "Zobrazení" of "Na&stavení": the five views with Ctrl+1 … Ctrl+5, so the keyboard
// reaches what the toolbar offers; the shown one checked.
struct ViewEntries {
    QAction* tree = nullptr;
    QAction* bigIcon = nullptr;
    QAction* smallIcon = nullptr;
    QAction* list = nullptr;
    QAction* details = nullptr;
    QActionGroup* group = nullptr;
};

class MainActions final {
    Q_DISABLE_COPY_MOVE(MainActions)

  public:
    // Builds the menu bar of `window`, the item menu with its shortcuts, and the toolbars.
    explicit MainActions(QMainWindow* window);

    // Adds `content` to the toolbar row after the toolbars, in a box named `name` + "Box" with
    // its caption above it, as the toolbars have theirs.
    void AddToToolbarRow(const QString& name, const QString& caption, QWidget* content);

    // "&Záznam"
    QAction* mnuNew = nullptr;
    QAction* mnuList = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuRen = nullptr;
    QAction* mnuDel = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuRecordProperties = nullptr;
    QAction* mnuUpdate = nullptr;
    QAction* mnuFingerprint = nullptr;
    QAction* mnuVerify = nullptr;
    QAction* mnuAboutPrg = nullptr;
    QAction* mnuEnd = nullptr;
    // "&Nástroje"
    QAction* mnuSearch = nullptr;
    QAction* mnuSearchAgain = nullptr;
    QAction* mnuQuery = nullptr; // the keyboard's way to the search field of the toolbar row
    QAction* mnuDictionary = nullptr;
    QAction* mnuDuplicates = nullptr;
    QAction* mnuSpace = nullptr;      // the treemap of the record shown
    QAction* mnuStatistics = nullptr; // the statistics of the catalogue
    QAction* mnuCompare = nullptr;
    QAction* mnuWizard = nullptr;
    // "Na&stavení", with the toolbar switches of its submenu "Panely nástrojů"
    QAction* mnuAsoc = nullptr;
    QAction* mnuQuick = nullptr;
    QAction* mnuZaznam = nullptr;
    QAction* mnuPolozka = nullptr;
    QAction* mnuMoznosti = nullptr;
    QAction* mnuPreference = nullptr;
    ViewEntries views;
    // "Ná&pověda"
    QAction* mnuHelp = nullptr;
    QAction* mnuKeyShortcuts = nullptr;
    QAction* mnuTipnTricks = nullptr;

    // The item menu `mnuTreeMenu`; its shortcuts work while it is closed.
    QMenu* mnuTreeMenu = nullptr;
    QAction* MnuStart = nullptr;
    QAction* mnuSendToTemp = nullptr;
    QAction* mnuListtuj = nullptr;
    QAction* RenameItem = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* OpenStrom = nullptr;
    QAction* CloseStrom = nullptr;
    QAction* mnuProperties = nullptr;
    QAction* mnuSpaceOfItem = nullptr; // the treemap of the folder chosen (a file's folder)

    // The row of the three toolbars, each in a box with its caption above it.
    QWidget* toolbarRow = nullptr;
    QToolBar* Tool1 = nullptr;
    QToolBar* Tool2 = nullptr;
    QToolBar* Tool3 = nullptr;
    RecordButtons recordButtons;
    ItemButtons itemButtons;
    OptionButtons optionButtons;
    ListStyleEntries listStyles;

  private:
    QWidget* CaptionedBox(const QString& name, const QString& caption, QWidget* content);
    // Returns the submenu of the toolbar switches, which also pops up over the toolbars.
    QMenu* BuildMenuBar(QMainWindow* window);
    void BuildViewMenu(QMenu* options);
    void BuildItemMenu(QMainWindow* window);
    void BuildToolbars(QMainWindow* window, QMenu* toolbarsMenu);
    // The drop-down menu of Tool3's "ListView" button.
    void BuildListStyleMenu(QMainWindow* window);
};

} // namespace kartotex
