#pragma once
// The busy window of a scan: "Scanuji data", the folder being walked, and a Cancel button that
// asks the walk to stop.

#include <QDialog>

class QLabel;
class QPushButton;

namespace kartotex {

class Form3 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form3)

  public:
    explicit Form3(QWidget* parent = nullptr);

    // Shows the window over the others, which wait for it, with no folder yet.
    void Begin();
    void ShowFolder(const QString& path);

  signals:
    void CancelRequested();

  public slots:
    // Escape asks to cancel as the button does; the window stays until the walk has stopped.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void RequestCancel();

    QLabel* Label2_;
    QPushButton* cmdCancel_;
};

} // namespace kartotex
