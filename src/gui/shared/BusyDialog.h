#pragma once
// A busy window over the others, which wait for it: a headline, the path being worked on, and a
// Cancel button that asks the work to stop. Escape and closing the window ask the same; the
// window stays until its owner hides it, once the work has stopped.

#include <QDialog>

class QLabel;
class QPushButton;

namespace kartotex {

// The object names of the window and of its two labels, which the windows built on it keep.
struct BusyDialogNames {
    QString window;
    QString headline;
    QString path;
};

class BusyDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusyDialog)

  public:
    BusyDialog(const BusyDialogNames& names, const QString& headline, QWidget* parent);

    // Shows the window over the others, with no path yet.
    void Begin();
    // Long paths keep their start and their end, the name of what is worked on.
    void ShowPath(const QString& path);

  signals:
    void CancelRequested();

  public slots:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void RequestCancel();

    QLabel* path_;
    QPushButton* cmdCancel_;
};

} // namespace kartotex
