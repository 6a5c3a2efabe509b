#pragma once
// The duplicates window: files stored more than once across the catalogue's records (or twice in
// one), the groups wasting the most bytes first, each copy naming its record and its path. The
// stored records are read on a worker thread under the progress window.

#include <QDialog>

#include <string>

class QLabel;
class QRadioButton;
class QTreeView;

namespace kartotex {

struct AppContext;
class DuplicatesModel;
class Form8;

class DuplicatesWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DuplicatesWindow)

  public:
    DuplicatesWindow(AppContext& context, Form8& progress, QWidget* parent);

    // Searches the stored records afresh and shows the window without blocking.
    void Open();
    // Searches the stored records with the comparison chosen.
    void Search();

    DuplicatesModel* Model() const { return model_; }

  signals:
    // A copy was chosen with Enter or a double-click: its record is to be shown, the item
    // selected.
    void CopyChosen(const QString& record, const std::string& key);

  private:
    AppContext& context_;
    Form8& progress_;
    DuplicatesModel* model_;
    QRadioButton* optNameSize_;
    QRadioButton* optName_;
    QRadioButton* optContent_;
    QLabel* lblSummary_;
    QTreeView* lstDuplicates_;
    bool shownBefore_ = false;
};

} // namespace kartotex
