#pragma once
// The information panel `Frame2` beside the tree and the list: the name, location, size and
// comment of the selected item; for the record's root also the label and free space its scan read
// of the medium.

#include "core/medium/MediumIdentity.h"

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

    // Shows the item, or "Info není k dispozici" when there is none. `medium` is given for the
    // record's root when its scan read the medium; its label and free space are shown then.
    void ShowItemInfo(const ItemView* item, const MediumIdentity* medium = nullptr);
    // Empties every caption and the comment, as when nothing is selected.
    void ClearItemInfo();

    QPlainTextEdit* CommentBox() const { return txtComment_; }
    QLabel* CharacterCount() const { return lblZnaky_; }
    QPushButton* StoreButton() const { return Command1_; }
    QPushButton* ClearButton() const { return Command3_; }

  private:
    void ShowMedium(const MediumIdentity* medium);

    QLabel* Label1_;
    ElidedLabel* capFileName_;
    ElidedLabel* capPath_;
    ElidedLabel* capSize_;
    QLabel* lblMediumLabel_;
    ElidedLabel* capMediumLabel_;
    QLabel* lblMediumFree_;
    ElidedLabel* capMediumFree_;
    QPlainTextEdit* txtComment_;
    QLabel* lblZnaky_;
    QPushButton* Command3_;
    QPushButton* Command1_;
};

} // namespace kartotex
