/*
 * Wires four help menu actions to this object: two open pages from the program's files with the
 * desktop, one shows the tip window and one the about window. The tip window is held through a
 * guarded pointer, so a second request reuses the open window.
 */
#include "gui/info/HelpCommands.h"

#include "gui/info/frmAbout.h"
#include "gui/info/frmTip.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/MainActions.h"
#include "gui/shared/OpenWithDesktop.h"
#include "platform/ProgramFiles.h"

#include <QAction>
#include <QFileInfo>

namespace kartotex {

HelpCommands::HelpCommands(AppContext& context, const MainActions& actions, QWidget* window)
    : QObject(window), context_(context), window_(window) {
    // Both pages are looked up through ProgramFilePath at each click, not once here.
    connect(actions.mnuHelp, &QAction::triggered, this,
            [this] { OpenHelpPage(QStringLiteral("manual.htm")); });
    connect(actions.mnuKeyShortcuts, &QAction::triggered, this,
            [this] { OpenHelpPage(QStringLiteral("klavesy.htm")); });
    connect(actions.mnuTipnTricks, &QAction::triggered, this, &HelpCommands::ShowTip);
    connect(actions.mnuAboutPrg, &QAction::triggered, this, &HelpCommands::ShowAbout);
}

void HelpCommands::ShowStartupTip() {
    if (ShowTipsAtStartup(context_.settings, context_.executableName)) {
        ShowTip();
    }
}

void HelpCommands::ShowTip() {
    // A closed window is on its way out.
    if (tip_.isNull() || !tip_->isVisible()) {
        // Parented to the main window; the guarded pointer becomes null once this window is
        // destroyed.
        tip_ = new frmTip(context_.settings, context_.executableName,
                          ProgramFilePath(QStringLiteral("tips.dat")), window_);
    }
    tip_->show();
    tip_->raise();
    tip_->activateWindow();
}

void HelpCommands::ShowAbout() {
    auto* about = new frmAbout(context_.prompt, ProgramFilePath(QStringLiteral("manual.htm")),
                               context_.dataHome, window_);
    about->show();
}

void HelpCommands::OpenHelpPage(const QString& name) {
    const QString page = ProgramFilePath(name);
    // A page absent from the program's files is skipped without any message.
    if (QFileInfo::exists(page)) {
        OpenWithDesktop(context_.prompt, window_, page);
    }
}

} // namespace kartotex
