#pragma once
// The progress window of send-to: "Kopíruji", the file being copied, and a Cancel button that
// asks the copy to stop.

#include <QDialog>

class QLabel;
class QPushButton;

namespace kartotex {

class CopyProgressDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CopyProgressDialog)

  public:
    explicit CopyProgressDialog(QWidget* parent = nullptr);

    // Shows the window over the others, which wait for it, with no file yet.
    void Begin();
    void ShowFile(const QString& path);

  signals:
    void CancelRequested();

  public slots:
    // Escape asks to cancel as the button does; the window stays until the copy has stopped.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void RequestCancel();

    QLabel* lblFile_;
    QPushButton* cmdCancel_;
};

} // namespace kartotex
