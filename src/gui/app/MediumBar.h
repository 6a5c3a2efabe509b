#pragma once
// The bar over the tree that offers what to do with a volume mounted while the window is open:
// show the record it is the medium of (any of several candidates, chosen by the user), update
// that record from it, scan it as a new record, ignore it from now on, or close the bar. A bar and
// not a message box: the medium may be plugged in while the user types, and a box would take the
// keyboard from the field in the middle of a word. Its controls take the keyboard only by Tab, and
// a choice gives it back to where it was before.

#include "core/medium/MediumIdentity.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

namespace kartotex {

struct AppContext;

class MediumBar final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MediumBar)

  public:
    explicit MediumBar(AppContext& context, QWidget* parent = nullptr);

    // Reads the volume mounted at `mountPoint`, matches it to the stored records and offers the
    // choices, unless the user ignores the volume.
    void OfferVolume(const QString& mountPoint);

  signals:
    void ShowRecordChosen(const QString& name);
    void UpdateChosen(const QString& name, const QString& mountPoint);
    void ScanChosen(const QString& mountPoint);

  private:
    void ShowChosenRecord();
    void UpdateChosenRecord();
    void ScanAsNew();
    void IgnoreVolume();
    // Hides the bar; the keyboard goes back to where it was before it came into the bar.
    void Dismiss();
    void NoteFocusChange(QWidget* from, QWidget* to);

    AppContext& context_;
    QLabel* lblMedium_;
    QComboBox* cmbMediumRecords_;
    QPushButton* cmdShowRecord_;
    QPushButton* cmdUpdateRecord_;
    QPushButton* cmdScanNew_;
    QPushButton* cmdIgnore_;
    QPushButton* cmdCloseBar_;
    QString mountPoint_;
    std::string volumeKey_;
    QPointer<QWidget> focusBefore_;
};

} // namespace kartotex
