#pragma once
// The information panel `Frame2` beside the tree and the list: the name, location, size and
// comment of the selected item.

#include <QGroupBox>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kartotex {

class ItemView;
class ElidedLabel;

class InfoPanel final : public QGroupBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoPanel)

  public:
    explicit InfoPanel(QWidget* parent = nullptr);

    // Shows the item, or "Info není k dispozici" when there is none.
    void ShowItemInfo(const ItemView* item);
    // Empties every caption and the comment, as when nothing is selected.
    void ClearItemInfo();

    QPlainTextEdit* CommentBox() const { return txtComment_; }
    QLabel* CharacterCount() const { return lblZnaky_; }
    QPushButton* StoreButton() const { return Command1_; }
    QPushButton* ClearButton() const { return Command3_; }

  private:
    QLabel* Label1_;
    ElidedLabel* capFileName_;
    ElidedLabel* capPath_;
    ElidedLabel* capSize_;
    QPlainTextEdit* txtComment_;
    QLabel* lblZnaky_;
    QPushButton* Command3_;
    QPushButton* Command1_;
};

} // namespace kartotex
