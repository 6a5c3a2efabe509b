#pragma once
// The help menu and the about window: the manual and the page of keyboard shortcuts open in the
// user's browser, the tip window opens at start-up (unless switched off) and from the menu.

#include <QObject>
#include <QPointer>

class QWidget;

namespace kartotex {

struct AppContext;
class MainActions;
class frmTip;

class HelpCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpCommands)

  public:
    HelpCommands(AppContext& context, const MainActions& actions, QWidget* window);

    // The last step of the start-up: the tip window, unless the user switched it off.
    void ShowStartupTip();
    // Opens the tip window, or brings the open one forward.
    void ShowTip();
    void ShowAbout();
    // Opens a help page with the desktop's handler; a missing page shows nothing, a page that no
    // application opens is told.
    void OpenHelpPage(const QString& name);

  private:
    AppContext& context_;
    QWidget* window_;
    QPointer<frmTip> tip_;
};

} // namespace kartotex
