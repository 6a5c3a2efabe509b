#pragma once
// The options dialog: whether the window settings are kept between runs, the send-to folder, and
// the media the window no longer offers when they are mounted (each may be forgotten again).
// It changes only the stored settings; the running program keeps what it read at start-up.

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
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
    void ForgetVolume();
    void Store();

    AppContext& context_;
    QCheckBox* Check1_;
    QLineEdit* txtTempDir_;
    QToolButton* cmdPathList_;
    QListWidget* lstIgnoredVolumes_;
    QPushButton* cmdForgetVolume_;
    std::vector<std::string> ignoredVolumes_;
    QPushButton* Command1_;
    QPushButton* Command2_;
};

} // namespace kartotex
