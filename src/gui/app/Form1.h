#pragma once
// The main window: the toolbars, the record combo box, the tree or the folder list with the
// information panel, and the status bar. Its start-up prepares the data home and shows the first
// stored record; closing it ends the program.

#include "core/filetypes/FileTypeTable.h"
#include "core/store/Record.h"
#include "gui/shared/MainActions.h"
#include "gui/shared/ViewMode.h"

#include <QMainWindow>
#include <QPointer>

#include <optional>

class QComboBox;
class QLabel;

namespace kartotex {

struct AppContext;
class CatalogueController;
class EditController;
class Form11;
class Form12;
class DuplicatesWindow;
class SpaceWindow;
class StatisticsWindow;
class ItemController;
class Form2;
class Form8;
class Form9;
class FindController;
class QuerySearchField;
class HelpCommands;
class MediumBar;
class RecordBrowser;
class RecordManagementController;
class SaveController;
class StatusPanel;
class ScanController;
class UpdateController;

class Form1 final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form1)

  public:
    explicit Form1(AppContext& context, QWidget* parent = nullptr);
    ~Form1() override;

    // Runs the start-up. False when the program cannot go on (the window is then closed).
    bool Start();
    // Shows the window in the state the stored settings ask for.
    void ShowAsConfigured();

    void ShowStatus(const QString& text);
    // The first panel of the status bar: the summary of the record shown.
    void ShowSummary(const QString& text);
    ViewMode CurrentViewMode() const { return viewMode_; }
    void ApplyViewMode();
    void UpdateTools();
    void OpenClose(bool expand);
    void LoadCfg();
    void SaveCfg();

    Record& CurrentRecord() { return record_; }
    RecordBrowser& Browser() { return *browser_; }
    CatalogueController& Catalogue() { return *catalogue_; }
    MainActions& Actions() { return actions_; }
    Form8& Progress() { return *Form8_; }
    EditController& Edits() { return *edits_; }
    SaveController& Saver() { return *saver_; }
    RecordManagementController& Records() { return *records_; }
    ItemController& Items() { return *items_; }

    // The new-record dialog, loaded hidden when first needed; it keeps its state between scans.
    Form2& NewRecordDialog();
    ScanController& Scanner();
    HelpCommands& Help() { return *help_; }
    FindController& Finder() { return *finder_; }
    QuerySearchField& QuerySearch() { return *querySearch_; }
    UpdateController& Updater() { return *updater_; }

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildLayout();
    void ConnectCommands();
    void ConnectScanCommands();
    void ShowNewRecordDialog();
    // The file types editor, loaded when first needed; it keeps its state between showings.
    void ShowFileTypesEditor();
    void ShowWizard();
    void ShowOptionsDialog();
    // The choices of the bar that offers what to do with a volume just mounted.
    void ShowRecordOfMedium(const QString& name);
    // Shows the record, then updates it from the medium mounted at `mountPoint`.
    void UpdateRecordOfMedium(const QString& name, const QString& mountPoint);
    void ScanMountedVolume(const QString& mountPoint);
    // The duplicates window, made when first needed.
    void ShowDuplicates();
    // The treemap of the selected item's folder (`ofSelected`), else of the record's root.
    void ShowSpace(bool ofSelected);
    // The statistics window, made when first needed, on the record shown.
    void ShowStatistics();
    void SetTreeCommandsEnabled(bool enabled);
    void ShowTreeView();
    void ShowDetailsView();
    void ChooseListStyle(ViewMode style);
    void SetInfoPanelShown(bool shown);
    // Checks the entries of the view menu and of the list-style drop-down that name what is shown.
    void MarkShownView();
    // Gives the window the stored outer size: the inner size is what the window system's frame
    // leaves of it, known only once the window is framed.
    void FitOuterSize();
    // Moves the shown window wholly onto the screen it stands on, as far as its size allows.
    void KeepOnScreen();
    int TwipsToPixels(int twips) const;
    int PixelsToTwips(int pixels) const;

    AppContext& context_;
    Record record_;
    FileTypeTable fileTypes_;
    MainActions actions_;
    RecordBrowser* browser_;
    Form8* Form8_;
    QComboBox* cmbCdList_;
    QLabel* statusPanel1_;
    StatusPanel* statusPanel2_;
    CatalogueController* catalogue_;
    EditController* edits_ = nullptr;
    SaveController* saver_ = nullptr;
    RecordManagementController* records_ = nullptr;
    ItemController* items_ = nullptr;
    QPointer<Form2> Form2_;
    QPointer<Form11> Form11_;
    ScanController* scanner_ = nullptr;
    QPointer<Form9> Form9_;
    Form12* Form12_ = nullptr;
    QuerySearchField* querySearch_ = nullptr;
    QPointer<DuplicatesWindow> duplicates_;
    QPointer<SpaceWindow> space_;
    QPointer<StatisticsWindow> statistics_;
    HelpCommands* help_ = nullptr;
    FindController* finder_ = nullptr;
    MediumBar* mediumBar_ = nullptr;
    UpdateController* updater_ = nullptr;
    ViewMode viewMode_ = ViewMode::None;
    bool savingSettings_ = false;
    bool infoPanelShown_ = true;
    QString sendToFolder_;
    Qt::WindowStates configuredState_ = Qt::WindowNoState;
    // The outer size "Form1Width" and "Form1Height" ask for, until the frame is known.
    std::optional<QSize> outerSizeToRestore_;
    QSize frameFittedTo_; // invalid until the first fit
    // No size was stored yet: the window opens in the middle of its screen.
    bool centreWhenShown_ = false;
};

} // namespace kartotex
