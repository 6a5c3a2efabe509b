#pragma once
// The about window: the program's name and version built into it, and a second page telling what
// the project is, under which terms it comes and where its files live, with links that open the
// manual and the data folder. Modal, destroyed when closed.

#include <QDialog>

class QStackedWidget;

namespace kartotex {

class Prompt;

class frmAbout final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmAbout)

  public:
    frmAbout(Prompt& prompt, const QString& manualFile, const QString& dataHome,
             QWidget* parent = nullptr);

    bool ContactPageShown() const { return contactPageShown_; }

  private:
    QWidget* BuildAboutPage();
    QWidget* BuildContactPage(const QString& manualFile, const QString& dataHome);
    // "&Kontakt": the other page.
    void SwitchPage();

    Prompt& prompt_;
    bool contactPageShown_ = false;
    QStackedWidget* pages_;
};

} // namespace kartotex
