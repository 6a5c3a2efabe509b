#pragma once
// The new-record dialog: what to scan (a volume or a folder), the filter with its extensions,
// the record's name and the scan switches, and Start. It holds the options of every scan, also
// of the wizard's, which keeps it loaded and hidden.

#include "gui/scan/ScanController.h"

#include <QDialog>

#include <cstddef>
#include <filesystem>
#include <functional>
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

class Form2 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form2)

  public:
    // Loads the dialog hidden. `saveScannedRecord` stores the scanned record under the name of
    // txtName without asking (the save after a scan).
    Form2(AppContext& context, ScanController& scanner, std::function<void()> saveScannedRecord,
          QWidget* parent = nullptr);

    QString RecordName() const;
    bool AutoSaveChecked() const;
    // The place and the options the controls choose.
    ScanRequest Request() const;

    // The wizard's choices, copied into the controls as the wizard makes them.
    // chkInfo, chkMp3, chkIgnore, chkNotSub, chkAutoSave, chkScanAgain
    enum class ScanSwitch { Info, Mp3, Ignore, NotSub, AutoSave, ScanAgain };
    void SetRecordName(const QString& name);
    // Option1 (a volume) or Option2 (a folder).
    void SetVolumePlace(bool volume);
    // Selects the volume of that mount point in drvJednotka.
    void SetVolume(const QString& mountPoint);
    void SetFolder(const QString& folder);
    // Selects the filter at that position, which shows its entries.
    void SetScheme(int index);
    void SetSwitch(ScanSwitch which, bool checked);
    bool SwitchChecked(ScanSwitch which) const;

    // Closed by Cancel, by its close box, by a failing filter operation or by the end of the
    // wizard; deleted soon after.
    bool IsUnloaded() const { return unloaded_; }
    // Closes the dialog without storing anything.
    void Unload();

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
    QCheckBox* SwitchBox(ScanSwitch which) const;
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
    std::function<void()> saveScannedRecord_;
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
    QCheckBox* chkIgnore_;
    QCheckBox* chkNotSub_;
    QCheckBox* chkAutoSave_;
    QCheckBox* chkScanAgain_;
    QCheckBox* Check2_;
    QPushButton* Command1_;
    QPushButton* Command2_;
};

} // namespace kartotex
