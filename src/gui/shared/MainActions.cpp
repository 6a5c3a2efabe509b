/*
 * Builds every command of a main window in one constructor pass: the menu bar first, then the item
 * popup menu, then the toolbar row. The toolbars need the menu bar built first, because they reuse
 * the "Panely nástrojů" submenu that BuildMenuBar returns as their right-click menu. Free helpers
 * create each action with its objectName and shortcut, and MakeExclusive joins the view entries
 * and the list-style entries into groups where at most one is checked. Every menu, group and
 * widget made here has a Qt parent, so Qt frees them, and MainActions only keeps raw pointers to
 * them. The toolbar row is a horizontal layout of captioned boxes that ends in a stretch, and
 * AddToToolbarRow relies on that stretch when it inserts more boxes.
 */
#include "gui/shared/MainActions.h"

#include "gui/shared/Pictures.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace kartotex {
namespace {

// Appends an action with the caption and sets its objectName from the Latin-1 name, so code and
// tests can find it. The default empty QKeySequence leaves the action without a shortcut.
QAction* AddEntry(QMenu* menu, const char* name, const QString& caption,
                  const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

// Same as AddEntry, but the action is checkable and starts checked.
QAction* AddSwitch(QMenu* menu, const char* name, const QString& caption,
                   const QKeySequence& shortcut = {}) {
    QAction* action = AddEntry(menu, name, caption, shortcut);
    action->setCheckable(true);
    action->setChecked(true);
    return action;
}

// The entries become checkable members of one group, of which at most one is checked.
QActionGroup* MakeExclusive(QObject* owner, std::initializer_list<QAction*> entries) {
    // ExclusiveOptional lets the user uncheck the checked entry, which leaves none checked. The
    // group also starts with none checked, because setCheckable alone checks nothing.
    auto* group = new QActionGroup(owner);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* entry : entries) {
        entry->setCheckable(true);
        group->addAction(entry);
    }
    return group;
}

// The objectName joins the toolbar's objectName and the key, so "Tool3" and "ListView" give
// "Tool3_ListView". The toolbar must therefore be named before its buttons are added. The tooltip
// is decoded from UTF-8 for the Czech letters and also serves as the action text; the key and the
// picture are read as Latin-1.
QAction* AddButton(QToolBar* toolbar, const char* key, const char* tooltip, const char* picture) {
    const QString text = QString::fromUtf8(tooltip);
    QAction* action = toolbar->addAction(ToolPicture(QString::fromLatin1(picture)), text);
    action->setObjectName(toolbar->objectName() + QLatin1Char('_') + QString::fromLatin1(key));
    action->setToolTip(text);
    return action;
}

} // namespace

// The order matters: BuildToolbars attaches the submenu that BuildMenuBar returns to the toolbars,
// so the menu bar has to exist first.
MainActions::MainActions(QMainWindow* window) {
    QMenu* toolbarsMenu = BuildMenuBar(window);
    BuildItemMenu(window);
    BuildToolbars(window, toolbarsMenu);
}

QMenu* MainActions::BuildMenuBar(QMainWindow* window) {
    QMenuBar* bar = window->menuBar();
    // Adds one top-level menu and names it, so it can be found by objectName.
    const auto topMenu = [bar](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    QMenu* program = topMenu("mnuProgram", QStringLiteral("&Záznam"));
    mnuNew =
        AddEntry(program, "mnuNew", QStringLiteral("&Nový"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuList = AddEntry(program, "mnuList", QStringLiteral("Na&listovat"),
                       QKeySequence(Qt::CTRL | Qt::Key_O));
    program->addSeparator();
    mnuSave =
        AddEntry(program, "mnuSave", QStringLiteral("&Uložit"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuRen = AddEntry(program, "mnuRen", QStringLiteral("&Přejmenovat"),
                      QKeySequence(Qt::SHIFT | Qt::Key_F2));
    mnuDel = AddEntry(program, "mnuDel", QStringLiteral("&Smazat"),
                      QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    mnuExport = AddEntry(program, "mnuExport", QStringLiteral("&Exportovat..."));
    mnuRecordProperties =
        AddEntry(program, "mnuRecordProperties", QStringLiteral("&Vlastnosti záznamu"));
    mnuUpdate = AddEntry(program, "mnuUpdate", QStringLiteral("&Aktualizovat..."));
    mnuFingerprint = AddEntry(program, "mnuFingerprint", QStringLiteral("Spočítat o&tisky..."));
    mnuVerify = AddEntry(program, "mnuVerify", QStringLiteral("Ověřit &médium..."));
    program->addSeparator();
    mnuAboutPrg = AddEntry(program, "mnuAboutPrg", QStringLiteral("&O programu"));
    program->addSeparator();
    mnuEnd =
        AddEntry(program, "mnuEnd", QStringLiteral("&Konec"), QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu* tools = topMenu("mnuTools", QStringLiteral("&Nástroje"));
    mnuSearch =
        AddEntry(tools, "mnuSearch", QStringLiteral("&Najít"), QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuSearchAgain =
        AddEntry(tools, "mnuSearchAgain", QStringLiteral("Najít &další"), QKeySequence(Qt::Key_F3));
    mnuQuery = AddEntry(tools, "mnuQuery", QStringLiteral("&Hledat dotazem"),
                        QKeySequence(Qt::CTRL | Qt::Key_K));
    tools->addSeparator();
    mnuDictionary = AddEntry(tools, "mnuDictionary", QStringLiteral("&Rejstřík"),
                             QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuDuplicates = AddEntry(tools, "mnuDuplicates", QStringLiteral("D&uplicitní soubory..."));
    mnuSpace = AddEntry(tools, "mnuSpace", QStringLiteral("&Obsazení místa..."));
    mnuStatistics = AddEntry(tools, "mnuStatistics", QStringLiteral("&Statistika..."));
    mnuCompare = AddEntry(tools, "mnuCompare", QStringLiteral("Porovn&at záznamy..."));
    tools->addSeparator();
    mnuWizard = AddEntry(tools, "mnuWizard", QStringLiteral("&Průvodce vytvořením záznamu"),
                         QKeySequence(Qt::Key_F5));

    QMenu* options = topMenu("mnuOpt", QStringLiteral("Na&stavení"));
    mnuAsoc = AddEntry(options, "mnuAsoc", QStringLiteral("&Typy souborů"),
                       QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuQuick = AddSwitch(options, "mnuQuick", QStringLiteral("Panel &informací"),
                         QKeySequence(Qt::CTRL | Qt::Key_I));
    // The toolbar-switch submenu is only kept in a local and returned, because BuildToolbars is
    // its only other user.
    QMenu* toolbarsMenu = options->addMenu(QStringLiteral("Panely nástrojů"));
    toolbarsMenu->setObjectName(QStringLiteral("mnuToolBars"));
    mnuZaznam = AddSwitch(toolbarsMenu, "mnuZaznam", QStringLiteral("Panel Záznamu"));
    mnuPolozka = AddSwitch(toolbarsMenu, "mnuPolozka", QStringLiteral("Panel položek"));
    mnuMoznosti = AddSwitch(toolbarsMenu, "mnuMoznosti", QStringLiteral("Panel Možnosti"));
    // The view submenu sits between the toolbar switches and the separator before "&Možnosti".
    BuildViewMenu(options);
    options->addSeparator();
    mnuPreference = AddEntry(options, "mnuPreference", QStringLiteral("&Možnosti"));

    QMenu* help = topMenu("mnuHelpMenu", QStringLiteral("Ná&pověda"));
    mnuHelp =
        AddEntry(help, "mnuHelp", QStringLiteral("&Nápověda k programu"), QKeySequence(Qt::Key_F1));
    mnuKeyShortcuts = AddEntry(help, "mnuKeyShortcuts", QStringLiteral("&Klávesové zkratky"));
    help->addSeparator();
    mnuTipnTricks =
        AddEntry(help, "mnuTipnTricks", QStringLiteral("&Tipy a Triky k programu Kartotex"));
    return toolbarsMenu;
}

// Each view gets Ctrl plus a digit, from 1 for the tree to 5 for details. All five join one
// optional-exclusive group, and none is checked here.
void MainActions::BuildViewMenu(QMenu* options) {
    QMenu* menu = options->addMenu(QStringLiteral("&Zobrazení"));
    menu->setObjectName(QStringLiteral("mnuView"));
    // Qt::CTRL | digit makes one key combination, so the small-icon entry gets Ctrl+3.
    const auto entry = [menu](const char* name, const QString& caption, Qt::Key digit) {
        return AddEntry(menu, name, caption, QKeySequence(Qt::CTRL | digit));
    };
    views.tree =
        entry("mnuViewTree", QStringLiteral("&Strukturované zobrazení (strom)"), Qt::Key_1);
    views.bigIcon = entry("mnuViewBigIcon", QStringLiteral("&Velké ikony"), Qt::Key_2);
    views.smallIcon = entry("mnuViewSmallIcon", QStringLiteral("&Malé ikony"), Qt::Key_3);
    views.list = entry("mnuViewList", QStringLiteral("S&eznam"), Qt::Key_4);
    views.details = entry("mnuViewDetails", QStringLiteral("&Podrobnosti"), Qt::Key_5);
    views.group = MakeExclusive(
        menu, {views.tree, views.bigIcon, views.smallIcon, views.list, views.details});
}

// The item menu is a free-standing popup parented to the window; it is not placed in the menu bar.
void MainActions::BuildItemMenu(QMainWindow* window) {
    mnuTreeMenu = new QMenu(window);
    mnuTreeMenu->setObjectName(QStringLiteral("mnuTreeMenu"));
    MnuStart = AddEntry(mnuTreeMenu, "MnuStart", QStringLiteral("Spustit"));
    mnuTreeMenu->addSeparator();
    QMenu* sendTo = mnuTreeMenu->addMenu(QStringLiteral("Odeslat do..."));
    sendTo->setObjectName(QStringLiteral("mnuSendTo"));
    mnuSendToTemp = AddEntry(sendTo, "mnuSendToTemp", QStringLiteral(".> Nedefinováno <"));
    mnuListtuj = AddEntry(sendTo, "mnuListtuj", QStringLiteral("Nalistovat..."));
    mnuTreeMenu->addSeparator();
    // Plain F2 and Delete act on the item here, while Shift+F2 and Shift+Delete in "&Záznam" act
    // on the record.
    RenameItem = AddEntry(mnuTreeMenu, "RenameItem", QStringLiteral("Přejmenovat"),
                          QKeySequence(Qt::Key_F2));
    mnuDelete =
        AddEntry(mnuTreeMenu, "mnuDelete", QStringLiteral("Smazat"), QKeySequence(Qt::Key_Delete));
    mnuTreeMenu->addSeparator();
    OpenStrom = AddEntry(mnuTreeMenu, "OpenStrom", QStringLiteral("Rozevřít strom"),
                         QKeySequence(Qt::CTRL | Qt::Key_Insert));
    CloseStrom = AddEntry(mnuTreeMenu, "CloseStrom", QStringLiteral("Zavřít strom"),
                          QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    mnuTreeMenu->addSeparator();
    mnuSpaceOfItem = AddEntry(mnuTreeMenu, "mnuSpaceOfItem", QStringLiteral("Obsazení místa..."));
    mnuProperties = AddEntry(mnuTreeMenu, "mnuProperties", QStringLiteral("Vlastnosti"),
                             QKeySequence(Qt::CTRL | Qt::Key_V));
    // The hidden menu's shortcuts work while it is closed.
    for (QAction* action : mnuTreeMenu->actions()) {
        // A shortcut only fires while a widget holding its action is visible, and a closed menu is
        // not visible, so the window holds each action as well. actions() also returns the
        // separators and the "Odeslat do..." submenu action, but only entries that have shortcuts
        // gain anything from this.
        window->addAction(action);
    }
}

// The toolbars are plain QToolBars in a widget row, not in the main window's toolbar areas, so
// each one can carry a caption above it.
void MainActions::BuildToolbars(QMainWindow* window, QMenu* toolbarsMenu) {
    toolbarRow = new QWidget(window);
    toolbarRow->setObjectName(QStringLiteral("ToolbarRow"));
    auto* row = new QHBoxLayout(toolbarRow);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(8);
    // Right-clicking `over` pops up the switch submenu at the click, mapped to screen coordinates.
    // Qt emits customContextMenuRequested only under CustomContextMenu. The connection uses
    // toolbarsMenu as its context, so it ends if the menu is destroyed.
    const auto popToolbarsMenu = [toolbarsMenu](QWidget* over) {
        QObject::connect(over, &QWidget::customContextMenuRequested, toolbarsMenu,
                         [toolbarsMenu, over](const QPoint& pos) {
                             toolbarsMenu->popup(over->mapToGlobal(pos));
                         });
        over->setContextMenuPolicy(Qt::CustomContextMenu);
    };
    // Both lambdas end with this method, so capturing popToolbarsMenu by reference is fine. The
    // toolbar is created in toolbarRow, and CaptionedBox then moves it into a box named "ToolNBox"
    // with the label "lblToolN".
    const auto addToolbar = [this, row, &popToolbarsMenu](int number, const QString& caption) {
        auto* toolbar = new QToolBar(toolbarRow);
        toolbar->setObjectName(QStringLiteral("Tool%1").arg(number));
        toolbar->setIconSize(QSize(16, 16));
        popToolbarsMenu(toolbar);
        row->addWidget(CaptionedBox(QStringLiteral("Tool%1").arg(number), caption, toolbar));
        return toolbar;
    };
    Tool1 = addToolbar(1, QStringLiteral("Záznam"));
    Tool2 = addToolbar(2, QStringLiteral("Položka"));
    Tool3 = addToolbar(3, QStringLiteral("Možnosti"));
    // The stretch stays the last item of the row, and AddToToolbarRow inserts its boxes before it.
    row->addStretch();
    // The row gets the same menu, for right-clicks that land beside the toolbars.
    popToolbarsMenu(toolbarRow);

    recordButtons.newRecord = AddButton(Tool1, "new", "Scanovat nový disk/složku", "new");
    recordButtons.rename = AddButton(Tool1, "rename", "Přejmenovat vybraný záznam", "rename");
    recordButtons.save = AddButton(Tool1, "save", "Uložit aktuální záznam", "save");
    recordButtons.deleteRecord = AddButton(Tool1, "delete", "Smazat aktuální záznam", "delete");
    recordButtons.listing = AddButton(Tool1, "listing", "Nalistovat záznam", "listing");

    itemButtons.rename = AddButton(Tool2, "rename", "Přejmenovat", "item-rename");
    itemButtons.deleteItem = AddButton(Tool2, "Delete", "Smaže vybranou položku", "item-delete");
    itemButtons.properties = AddButton(Tool2, "properties", "Vlastnosti", "properties");
    itemButtons.search = AddButton(Tool2, "search", "Najít", "search");
    itemButtons.searchAgain = AddButton(Tool2, "search again", "Najít další", "search-again");
    itemButtons.download = AddButton(Tool2, "download", "Stáhnout soubor, nebo složku", "download");

    optionButtons.open = AddButton(Tool3, "open", "Rozbalit strom", "expand");
    optionButtons.close = AddButton(Tool3, "close", "Sbalit strom", "collapse");
    optionButtons.tree = AddButton(Tool3, "Tree", "Strukturované zobrazení (strom)", "tree");
    optionButtons.listView = AddButton(Tool3, "ListView", "Výpisové zobrazení", "list");
    optionButtons.quickInfo =
        AddButton(Tool3, "QuickInfo", "Zobrazí / skryje panel informací", "info-panel");
    // QuickInfo is the only toggle button, and it starts checked, as mnuQuick does in the menu.
    optionButtons.quickInfo->setCheckable(true);
    optionButtons.quickInfo->setChecked(true);
    optionButtons.fileTypes = AddButton(Tool3, "asociace", "Typy souborů", "file-types");
    optionButtons.dictionary = AddButton(Tool3, "Dictionary", "Rejstřík", "index");
    optionButtons.wizard =
        AddButton(Tool3, "wizard", "Průvodce vytvořením nového záznamu", "wizard");
    // This must run after the ListView button exists, because the style menu is attached to it.
    BuildListStyleMenu(window);

    // Every button stays reachable: a toolbar is never squeezed into its overflow menu.
    for (QToolBar* toolbar : {Tool1, Tool2, Tool3}) {
        // sizeHint counts only the buttons present now, so a button added to a toolbar after this
        // call is not part of its minimum size.
        toolbar->setMinimumSize(toolbar->sizeHint());
    }
}

// Stacks the caption label above `content` with no margins or spacing, and moves `content` into
// the new column. The column is parented to toolbarRow, so toolbarRow must already exist. The name
// "Tool2" gives the box "Tool2Box" and the label "lblTool2".
QWidget* MainActions::CaptionedBox(const QString& name, const QString& caption, QWidget* content) {
    auto* column = new QWidget(toolbarRow);
    column->setObjectName(name + QStringLiteral("Box"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(caption, column);
    label->setObjectName(QStringLiteral("lbl") + name);
    content->setParent(column);
    layout->addWidget(label);
    layout->addWidget(content);
    return column;
}

void MainActions::AddToToolbarRow(const QString& name, const QString& caption, QWidget* content) {
    // This only works after the constructor has run. The static_cast relies on the layout being
    // the QHBoxLayout that BuildToolbars made.
    auto* row = static_cast<QHBoxLayout*>(toolbarRow->layout());
    // Before the stretch that ends the row, taking the room the toolbars leave and no more.
    QWidget* box = CaptionedBox(name, caption, content);
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // count() - 1 is the stretch's index. With three toolbar boxes and the stretch, count is 4, so
    // the new box goes in at 3. A stretch factor of 1 with the Ignored policy gives the box the
    // leftover width instead of its size hint.
    row->insertWidget(row->count() - 1, box, 1);
}

void MainActions::BuildListStyleMenu(QMainWindow* window) {
    // The style menu is parented to the window, not to the button.
    auto* styles = new QMenu(window);
    styles->setObjectName(QStringLiteral("ListViewMenu"));
    listStyles.bigIcon = AddEntry(styles, "ListView_BigIcon", QStringLiteral("Velké ikony"));
    listStyles.smallIcon = AddEntry(styles, "ListView_SmallIcon", QStringLiteral("Malé ikony"));
    listStyles.list = AddEntry(styles, "ListView_ListView", QStringLiteral("Seznam"));
    listStyles.details = AddEntry(styles, "ListView_Details", QStringLiteral("Podrobnosti"));
    // There are only four styles here, without the tree. The group is optional-exclusive and
    // starts with none checked.
    listStyles.group = MakeExclusive(
        styles, {listStyles.bigIcon, listStyles.smallIcon, listStyles.list, listStyles.details});
    optionButtons.listView->setMenu(styles);
    // widgetForAction gives the button Qt made for the action, and the cast skips this step when
    // no QToolButton is found. MenuButtonPopup splits the button: a click triggers the ListView
    // action, and the arrow opens the styles.
    if (auto* button = qobject_cast<QToolButton*>(Tool3->widgetForAction(optionButtons.listView))) {
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

} // namespace kartotex
