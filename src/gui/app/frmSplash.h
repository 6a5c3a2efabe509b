#pragma once
// The splash window shown while the program starts.

#include <QDialog>

namespace kartotex {

class frmSplash final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmSplash)

  public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Shows the splash for `milliseconds`; the start-up does nothing else meanwhile.
    static void ShowFor(int milliseconds, QWidget* parent);
};

} // namespace kartotex
