#include "gui/shared/MainActions.h"

#include "gui/shared/Pictures.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kartotex {

MainActions::MainActions(QMainWindow* window) : QObject(window) {
    BuildMenuBar(window);
    BuildItemMenu(window);
    BuildToolbars(window);
}

QAction* MainActions::Menu(const QString& name) const {
    return entries_.value(name);
}

QAction* MainActions::Button(const QString& toolbar, const QString& key) const {
    return buttons_.value(toolbar + QLatin1Char('_') + key);
}

QToolBar* MainActions::Toolbar(int number) const {
    return toolbars_[number - 1];
}

QAction* MainActions::AddEntry(QMenu* menu, const char* name, const QString& caption,
                               const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    entries_.insert(action->objectName(), action);
    return action;
}

void MainActions::BuildMenuBar(QMainWindow* window) {
    QMenuBar* bar = window->menuBar();
    const auto topMenu = [bar](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    QMenu* program = topMenu("mnuProgram", QStringLiteral("&Záznam"));
    AddEntry(program, "mnuNew", QStringLiteral("&Nový"), QKeySequence(Qt::CTRL | Qt::Key_N));
    AddEntry(program, "mnuList", QStringLiteral("Na&listovat"), QKeySequence(Qt::CTRL | Qt::Key_O));
    program->addSeparator();
    AddEntry(program, "mnuSave", QStringLiteral("&Uložit"), QKeySequence(Qt::CTRL | Qt::Key_S));
    AddEntry(program, "mnuRen", QStringLiteral("&Přejmenovat"),
             QKeySequence(Qt::SHIFT | Qt::Key_F2));
    AddEntry(program, "mnuDel", QStringLiteral("&Smazat"),
             QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    program->addSeparator();
    AddEntry(program, "mnuAboutPrg", QStringLiteral("&O programu"));
    program->addSeparator();
    AddEntry(program, "mnuEnd", QStringLiteral("&Konec"), QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu* tools = topMenu("mnuTools", QStringLiteral("&Nástroje"));
    AddEntry(tools, "mnuSearch", QStringLiteral("&Najít"), QKeySequence(Qt::CTRL | Qt::Key_F));
    AddEntry(tools, "mnuSearchAgain", QStringLiteral("Najít &další"), QKeySequence(Qt::Key_F3));
    tools->addSeparator();
    AddEntry(tools, "mnuDictionary", QStringLiteral("&Rejstřík"),
             QKeySequence(Qt::CTRL | Qt::Key_L));
    tools->addSeparator();
    AddEntry(tools, "mnuWizard", QStringLiteral("&Průvodce vytvořením záznamu"),
             QKeySequence(Qt::Key_F5));

    QMenu* options = topMenu("mnuOpt", QStringLiteral("Na&stavení"));
    AddEntry(options, "mnuAsoc", QStringLiteral("&Typy souborů"),
             QKeySequence(Qt::CTRL | Qt::Key_T));
    QAction* quick = AddEntry(options, "mnuQuick", QStringLiteral("Panel &informací"),
                              QKeySequence(Qt::CTRL | Qt::Key_I));
    quick->setCheckable(true);
    quick->setChecked(true);
    mnuToolBars_ = options->addMenu(QStringLiteral("Panely nástrojů"));
    mnuToolBars_->setObjectName(QStringLiteral("mnuToolBars"));
    for (const auto& [name, caption] :
         {std::pair{"mnuZaznam", QStringLiteral("Panel Záznamu")},
          std::pair{"mnuPolozka", QStringLiteral("Panel položek")},
          std::pair{"mnuMoznosti", QStringLiteral("Panel Možnosti")}}) {
        QAction* toolbarEntry = AddEntry(mnuToolBars_, name, caption);
        toolbarEntry->setCheckable(true);
        toolbarEntry->setChecked(true);
    }
    options->addSeparator();
    AddEntry(options, "mnuPreference", QStringLiteral("&Možnosti"));

    QMenu* help = topMenu("mnuHelpMenu", QStringLiteral("Ná&pověda"));
    AddEntry(help, "mnuHelp", QStringLiteral("&Nápověda k programu"), QKeySequence(Qt::Key_F1));
    AddEntry(help, "mnuKeyShortcuts", QStringLiteral("&Klávesové zkratky"));
    help->addSeparator();
    AddEntry(help, "mnuTipnTricks", QStringLiteral("&Tipy a Triky k programu Kartotex"));
}

void MainActions::BuildItemMenu(QMainWindow* window) {
    mnuTreeMenu_ = new QMenu(window);
    mnuTreeMenu_->setObjectName(QStringLiteral("mnuTreeMenu"));
    AddEntry(mnuTreeMenu_, "MnuStart", QStringLiteral("Spustit"));
    mnuTreeMenu_->addSeparator();
    QMenu* sendTo = mnuTreeMenu_->addMenu(QStringLiteral("Odeslat do..."));
    sendTo->setObjectName(QStringLiteral("mnuSendTo"));
    AddEntry(sendTo, "mnuSendToTemp", QStringLiteral(".> Nedefinováno <"));
    AddEntry(sendTo, "mnuListtuj", QStringLiteral("Nalistovat..."));
    mnuTreeMenu_->addSeparator();
    AddEntry(mnuTreeMenu_, "RenameItem", QStringLiteral("Přejmenovat"), QKeySequence(Qt::Key_F2));
    AddEntry(mnuTreeMenu_, "mnuDelete", QStringLiteral("Smazat"), QKeySequence(Qt::Key_Delete));
    mnuTreeMenu_->addSeparator();
    AddEntry(mnuTreeMenu_, "OpenStrom", QStringLiteral("Rozevřít strom"),
             QKeySequence(Qt::CTRL | Qt::Key_Insert));
    AddEntry(mnuTreeMenu_, "CloseStrom", QStringLiteral("Zavřít strom"),
             QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    mnuTreeMenu_->addSeparator();
    AddEntry(mnuTreeMenu_, "mnuProperties", QStringLiteral("Vlastnosti"),
             QKeySequence(Qt::CTRL | Qt::Key_V));
    // The hidden menu's shortcuts work while it is closed.
    for (QAction* action : mnuTreeMenu_->actions()) {
        window->addAction(action);
    }
}

QAction* MainActions::AddButton(QToolBar* toolbar, const QString& key, const QString& tooltip,
                                const QString& picture) {
    QAction* action = toolbar->addAction(ToolPicture(picture), tooltip);
    action->setObjectName(toolbar->objectName() + QLatin1Char('_') + key);
    action->setData(key);
    action->setToolTip(tooltip);
    buttons_.insert(action->objectName(), action);
    return action;
}

void MainActions::BuildToolbars(QMainWindow* window) {
    toolbarRow_ = new QWidget(window);
    toolbarRow_->setObjectName(QStringLiteral("ToolbarRow"));
    auto* row = new QHBoxLayout(toolbarRow_);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(8);
    const QString captions[3] = {QStringLiteral("Záznam"), QStringLiteral("Položka"),
                                 QStringLiteral("Možnosti")};
    for (int i = 0; i < 3; ++i) {
        auto* column = new QWidget(toolbarRow_);
        column->setObjectName(QStringLiteral("Tool%1Box").arg(i + 1));
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* caption = new QLabel(captions[i], column);
        caption->setObjectName(QStringLiteral("lblTool%1").arg(i + 1));
        auto* toolbar = new QToolBar(column);
        toolbar->setObjectName(QStringLiteral("Tool%1").arg(i + 1));
        toolbar->setIconSize(QSize(16, 16));
        toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(
            toolbar, &QWidget::customContextMenuRequested, this,
            [this, toolbar](const QPoint& pos) { mnuToolBars_->popup(toolbar->mapToGlobal(pos)); });
        layout->addWidget(caption);
        layout->addWidget(toolbar);
        row->addWidget(column);
        toolbars_[i] = toolbar;
    }
    row->addStretch();
    toolbarRow_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(toolbarRow_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { mnuToolBars_->popup(toolbarRow_->mapToGlobal(pos)); });

    struct ButtonSpec {
        const char* key;
        const char* tooltip;
        const char* picture;
    };
    static constexpr ButtonSpec kButtons[3][8] = {
        {{"new", "Scanovat nový disk/složku", "new"},
         {"rename", "Přejmenovat vybraný záznam", "rename"},
         {"save", "Uložit aktuální záznam", "save"},
         {"delete", "Smazat aktuální záznam", "delete"},
         {"listing", "Nalistovat záznam", "listing"}},
        {{"rename", "Přejmenovat", "item-rename"},
         {"Delete", "Smaže vybranou položku", "item-delete"},
         {"properties", "Vlastnosti", "properties"},
         {"search", "Najít", "search"},
         {"search again", "Najít další", "search-again"},
         {"download", "Stáhnout soubor, nebo složku", "download"}},
        {{"open", "Rozbalit strom", "expand"},
         {"close", "Sbalit strom", "collapse"},
         {"Tree", "Strukturované zobrazení (strom)", "tree"},
         {"ListView", "Výpisové zobrazení", "list"},
         {"QuickInfo", "Zobrazí / skryje panel informací", "info-panel"},
         {"asociace", "Typy souborů", "file-types"},
         {"Dictionary", "Rejstřík", "index"},
         {"wizard", "Průvodce vytvořením nového záznamu", "wizard"}},
    };
    for (int toolbar = 0; toolbar < 3; ++toolbar) {
        for (const ButtonSpec& button : kButtons[toolbar]) {
            if (button.key != nullptr) {
                AddButton(toolbars_[toolbar], QString::fromUtf8(button.key),
                          QString::fromUtf8(button.tooltip), QString::fromUtf8(button.picture));
            }
        }
    }

    QToolBar* tool3 = toolbars_[2];
    QAction* listView = Button(QStringLiteral("Tool3"), QStringLiteral("ListView"));
    auto* styles = new QMenu(window);
    styles->setObjectName(QStringLiteral("ListViewMenu"));
    for (const auto& [key, caption] : {std::pair{"BigIcon", QStringLiteral("Velké ikony")},
                                       std::pair{"SmallIcon", QStringLiteral("Malé ikony")},
                                       std::pair{"ListView", QStringLiteral("Seznam")},
                                       std::pair{"Details", QStringLiteral("Podrobnosti")}}) {
        QAction* style = styles->addAction(caption);
        style->setObjectName(QStringLiteral("ListView_%1").arg(QString::fromLatin1(key)));
        style->setData(QString::fromLatin1(key));
    }
    listView->setMenu(styles);
    if (auto* button = qobject_cast<QToolButton*>(tool3->widgetForAction(listView))) {
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    QAction* quickInfo = Button(QStringLiteral("Tool3"), QStringLiteral("QuickInfo"));
    quickInfo->setCheckable(true);
    quickInfo->setChecked(true);
    // Every button stays reachable: a toolbar is never squeezed into its overflow menu.
    for (QToolBar* toolbar : toolbars_) {
        toolbar->setMinimumSize(toolbar->sizeHint());
    }
}

} // namespace kartotex
