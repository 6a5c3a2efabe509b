#pragma once
// The options dialog: whether the window settings are kept between runs, and the send-to folder.
// It changes only the stored settings; the running program keeps what it read at start-up.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kartotex {

struct AppContext;

class Form13 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form13)

  public:
    // Opens on the stored settings.
    explicit Form13(AppContext& context, QWidget* parent = nullptr);

  private:
    void BuildLayout();
    void ChooseFolder();
    void Store();

    AppContext& context_;
    QCheckBox* Check1_;
    QLineEdit* txtTempDir_;
    QToolButton* cmdPathList_;
    QPushButton* Command1_;
    QPushButton* Command2_;
};

} // namespace kartotex
