#pragma once
// The new-record wizard: the choices of the new-record dialog one page at a time, a summary, the
// scan of what its own controls chose and a closing page. The scanned record is left unsaved in
// memory, for "Uložit".

#include "gui/scan/ScanRequest.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace kartotex {

struct AppContext;
class ScanController;

class Form11 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form11)

  public:
    // Loads the wizard hidden on its first step.
    Form11(AppContext& context, ScanController& scanner, QWidget* parent = nullptr);

    // 1 to 9; step s shows the page Page(s - 1).
    int WizardStep() const { return wizardStep_; }

    // Unloaded by its buttons or by a filter file it cannot read; deleted soon after.
    bool IsUnloaded() const { return unloaded_; }
    // Closes the wizard.
    void Unload();

  signals:
    // The wizard was closed by its buttons or by the main window.
    void Ended();

  public slots:
    // "Zrušit": past the first page, asks before throwing the choices away.
    void Cancel();
    // Escape acts as "Zrušit" while that button is enabled.
    void reject() override;

  protected:
    // The window has no close box: the window system cannot close it, the main window's
    // shutdown can.
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildPages();
    void BuildLayout();
    void ConnectControls();
    void Loading();
    void ShowPage();
    // The control the keyboard starts on when the page of the current step shows.
    QWidget* FirstControlOfPage() const;
    void Next();
    void Back();
    void RunScan();
    // The scan the pages choose; the wizard never saves, so the record is left for "Uložit".
    ScanRequest Request() const;
    void ChooseFolder();
    void ApplyPlaceOption();
    // Shows the entries of the filter at `index` in file order.
    void ShowScheme(int index);
    QString Summary() const;
    // "Chyba programu... ( N)"; the wizard then closes.
    void FiltersFailed(int errorNumber);

    AppContext& context_;
    ScanController& scanner_;
    int wizardStep_ = 1;
    bool unloaded_ = false;

    QStackedWidget* pages_;
    QLineEdit* txtName_;
    QRadioButton* optDisk_;
    QComboBox* Drive1_;
    QRadioButton* optFolder_;
    QLineEdit* txtCesta_;
    QPushButton* cmdNalistuj_;
    QComboBox* cmbSchemeList_;
    QListWidget* lstScheme_;
    QCheckBox* Check1_;
    QCheckBox* Check2_;
    QCheckBox* chkAllTags_; // the tags of every audio format; only with Check2
    QCheckBox* Check3_;
    QCheckBox* chkArchives_;
    QCheckBox* chkDetails_; // photos', videos' and sounds' details
    QCheckBox* chkFingerprints_;
    QCheckBox* Check4_;
    QPlainTextEdit* txtSouhrn_;
    QPushButton* cmdZpet_;
    QPushButton* cmdDalsi_;
    QPushButton* cmdStorno_;
};

} // namespace kartotex
