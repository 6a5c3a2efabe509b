#pragma once
// The new-record dialog: what to scan (a volume or a folder), the filter with its extensions,
// the record's name and the scan switches, and Start, which hands its choices to the scan run.

#include "gui/scan/ScanRequest.h"

#include <QDialog>

#include <filesystem>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kartotex {

struct AppContext;
class ScanController;

class Form2 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form2)

  public:
    // Loads the dialog hidden. Start runs the scan, and the save after it, through `scanner`.
    Form2(AppContext& context, ScanController& scanner, QWidget* parent = nullptr);

    // The scan the controls choose, as Start hands it to the scan run.
    ScanRequest Request() const;

    // Closed by Cancel, by its close box, by a failing filter operation or by the end of the
    // wizard; deleted soon after.
    bool IsUnloaded() const { return unloaded_; }
    // Closes the dialog without storing anything.
    void Unload();
    // Chooses the folder `folder` as the place to scan.
    void ChooseFolder(const QString& folder);

  public slots:
    // Escape acts as the Cancel button.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct Switch {
        const char* key;
        QCheckBox* box;
        const char* fallback;
    };

    void BuildLayout();
    void ConnectControls();
    void Loading();
    void ApplyPlaceOption();
    void ChoosePath();
    void Start();
    void Cancel();
    void StoreSwitches();
    std::vector<Switch> Switches() const;

    // The filter operations on schemes.idx.
    void ReloadSchemes();
    void ShowScheme(int index);
    void DeleteSelectedScheme();
    void CreateNewScheme();
    void AddExtensionToScheme();
    void DeleteSelectedExtension();
    // "Chyba progrmu... ( N)"; the dialog then closes.
    void FilterFailed(int errorNumber);
    std::filesystem::path SchemesFile() const;

    AppContext& context_;
    ScanController& scanner_;
    bool unloaded_ = false;

    QRadioButton* Option1_;
    QComboBox* drvJednotka_;
    QRadioButton* Option2_;
    QLineEdit* txtCesta_;
    QToolButton* cmdPathList_;
    QComboBox* cmbSchemeList_;
    QToolButton* Command3_;
    QToolButton* Command4_;
    QListWidget* lstScheme_;
    QMenu* ListMenu_;
    QAction* AddExe_;
    QAction* DeleteExe_;
    QLineEdit* txtName_;
    QCheckBox* chkInfo_;
    QCheckBox* chkMp3_;
    QCheckBox* chkAllTags_; // the tags of every audio format; only with chkMp3
    QCheckBox* chkIgnore_;
    QCheckBox* chkNotSub_;
    QCheckBox* chkArchives_;
    QCheckBox* chkDetails_; // photos', videos' and sounds' details
    QCheckBox* chkFingerprints_;
    QCheckBox* chkAutoSave_;
    QCheckBox* chkScanAgain_;
    QCheckBox* Check2_;
    QPushButton* Command1_;
    QPushButton* Command2_;
};

} // namespace kartotex
