#pragma once
// The record chooser "Nalistuj...": every stored record's name in the order of the record list,
// with a field that selects the first name beginning with what is typed. It is hidden, never
// closed, so the typed text and the selection are there again when it is shown.

#include <QDialog>
#include <QStringList>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kartotex {

class Form10 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form10)

  public:
    explicit Form10(QWidget* parent = nullptr);

    // Fills `lstCdList` with the record names; nothing is selected.
    void SetNames(const QStringList& names);
    // Shows the window centred on the screen, without blocking the main window.
    void ShowChooser();

  signals:
    // The entry at `row` was chosen with "&Ok" or a double-click.
    void Chosen(int row);

  public slots:
    // "&Ok": chooses the selected entry and hides the window; nothing without a selection.
    void accept() override;

  private:
    void SelectFirstBeginningWith(const QString& text);

    QLineEdit* txtFastSearch_;
    QListWidget* lstCdList_;
    QPushButton* Command2_;
    QPushButton* Command1_;
    std::vector<std::string> lowerCaseNames_; // for the type-ahead, in list order
};

} // namespace kartotex
