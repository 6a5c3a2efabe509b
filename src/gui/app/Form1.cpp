/*
 * Builds and runs the main window. The constructor creates the record browser, the catalogue
 * controller and the other controllers, which share the one in-memory record, the file-types table
 * and the view mode, and it routes their status texts to the status bar. Start must run after
 * construction: it prepares the catalogue, reads the global and window settings, loads the file
 * types and the list of records, and closes the window and returns false when preparation fails.
 * The window size is kept in twips and fitted to the outer frame once the window system reports
 * it, and the settings are written back on close. Secondary windows are created on first use and
 * reused while they still exist.
 */
#include "gui/app/Form1.h"

#include "core/app/CatalogueStartup.h"
#include "core/app/ItemDetails.h"
#include "core/app/Messages.h"
#include "core/store/CdItem.h"
#include "gui/app/EmptyCatalogueHint.h"
#include "gui/app/Form13.h"
#include "gui/app/MainWindowTitle.h"
#include "gui/app/MediumBar.h"
#include "gui/app/ShellSettings.h"
#include "gui/app/StatusPanel.h"
#include "gui/app/frmSplash.h"
#include "gui/browse/EditController.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/InfoPanel.h"
#include "gui/browse/ItemController.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/filetypes/Form9.h"
#include "gui/info/HelpCommands.h"
#include "gui/scan/ContentController.h"
#include "gui/scan/Form11.h"
#include "gui/scan/Form2.h"
#include "gui/scan/ScanController.h"
#include "gui/scan/UpdateController.h"
#include "gui/search/DuplicatesWindow.h"
#include "gui/search/FindController.h"
#include "gui/search/Form12.h"
#include "gui/search/Form4.h"
#include "gui/search/QuerySearchField.h"
#include "gui/search/SearchIndexKeeper.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/CentreOnScreen.h"
#include "gui/shared/FocusReturn.h"
#include "gui/shared/Form8.h"
#include "gui/shared/OutcomeMessage.h"
#include "gui/shared/Pictures.h"
#include "gui/space/SpaceWindow.h"
#include "gui/space/StatisticsWindow.h"
#include "gui/store/CatalogueController.h"
#include "gui/store/ExportController.h"
#include "gui/store/RecordManagementController.h"
#include "gui/store/SaveController.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace kartotex {
namespace {

// The smallest window, in 1/1440 inch.
constexpr int kMinimumWidthTwips = 7900;
constexpr int kMinimumHeightTwips = 7440;
// Fixed width of the info panel; at 96 dpi TwipsToPixels gives (3795*96+720)/1440 = 253 pixels.
constexpr int kInfoPanelWidthTwips = 3795;

} // namespace

// The catalogue controller is created in the initializer list, ahead of the controllers below,
// which take it by reference.
Form1::Form1(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), actions_(this),
      browser_(new RecordBrowser(record_, this)), Form8_(new Form8(this)),
      cmbCdList_(new QComboBox(this)), statusPanel1_(new QLabel(this)),
      statusPanel2_(new StatusPanel(this)),
      catalogue_(new CatalogueController(context, record_, fileTypes_, *browser_, cmbCdList_,
                                         *Form8_, this)) {
    setObjectName(QStringLiteral("Form1"));
    new FocusReturn(this);
    setWindowTitle(QStringLiteral("Kartotex"));
    setWindowIcon(ProgramIcon());
    edits_ = new EditController(context, record_, *browser_, actions_, *Form8_, viewMode_, this);
    saver_ = new SaveController(context, record_, *catalogue_, actions_, *Form8_, this);
    // The two name callbacks read the combo box's shown text and the current record's stored name
    // each time they are called, so they follow later record switches.
    items_ = new ItemController(
        context, record_, *browser_, actions_, viewMode_, fileTypes_, sendToFolder_,
        {[this] { return cmbCdList_->currentText(); },
         [this] { return QString::fromStdString(catalogue_->CurrentCd().name); }},
        [this](std::size_t row) {
            // Computed on each call from the catalogue's paths and the current record, so a row
            // asked for after a record switch uses the new record.
            return StoredItemDetails(catalogue_->Paths(), catalogue_->CurrentCd(), record_.items,
                                     row);
        },
        this);
    connect(items_, &ItemController::StatusChanged, this, &Form1::ShowStatus);
    connect(saver_, &SaveController::StatusChanged, this, &Form1::ShowStatus);
    auto* exporter = new ExportController(
        context, record_, [this] { return catalogue_->CurrentCd(); }, actions_.mnuExport, *Form8_,
        this);
    connect(exporter, &ExportController::StatusChanged, this, &Form1::ShowStatus);
    updater_ =
        new UpdateController(context, record_, *catalogue_, actions_.mnuUpdate, *Form8_, this);
    connect(updater_, &UpdateController::StatusChanged, this, &Form1::ShowStatus);
    auto* content = new ContentController(
        context, record_, *catalogue_,
        {actions_.mnuFingerprint, actions_.mnuVerify, actions_.mnuCompare}, this);
    connect(content, &ContentController::StatusChanged, this, &Form1::ShowStatus);
    help_ = new HelpCommands(context, actions_, this);
    records_ = new RecordManagementController(context, *catalogue_, *browser_, cmbCdList_, actions_,
                                              *Form8_, this);
    // The index keeper exists only when the context asks for it, and then it is refreshed on each
    // change of the record names.
    if (context_.keepSearchIndex) {
        auto* indexKeeper = new SearchIndexKeeper(catalogue_->Paths(), this);
        connect(catalogue_, &CatalogueController::RecordNamesChanged, indexKeeper,
                &SearchIndexKeeper::Refresh);
    }
    // Created after the catalogue and item controllers, which it takes by reference.
    finder_ = new FindController(context, record_, *browser_, actions_, viewMode_, *Form8_,
                                 *catalogue_, *items_, this);
    // BuildLayout runs after the finder exists, because the query field it creates takes the
    // finder by reference. It runs before the connections below because they use mediumBar_, which
    // BuildLayout creates.
    BuildLayout();
    Form12_ = new Form12(record_, fileTypes_, context_.prompt, *Form8_, *items_, *edits_, *browser_,
                         this);
    for (QAction* index : {actions_.mnuDictionary, actions_.optionButtons.dictionary}) {
        connect(index, &QAction::triggered, Form12_, &Form12::Open);
    }
    connect(actions_.mnuDuplicates, &QAction::triggered, this, &Form1::ShowDuplicates);
    connect(actions_.mnuSpace, &QAction::triggered, this, [this] { ShowSpace(false); });
    connect(actions_.mnuSpaceOfItem, &QAction::triggered, this, [this] { ShowSpace(true); });
    connect(actions_.mnuStatistics, &QAction::triggered, this, &Form1::ShowStatistics);
    ConnectCommands();
    ConnectScanCommands();
    connect(actions_.mnuPreference, &QAction::triggered, this, &Form1::ShowOptionsDialog);
    // The volume watch is optional; without it the medium bar gets no offers of mounted volumes.
    if (context_.volumeWatch != nullptr) {
        connect(context_.volumeWatch, &VolumeWatch::VolumeMounted, mediumBar_,
                &MediumBar::OfferVolume);
    }
    connect(mediumBar_, &MediumBar::ShowRecordChosen, this, &Form1::ShowRecordOfMedium);
    connect(mediumBar_, &MediumBar::UpdateChosen, this, &Form1::UpdateRecordOfMedium);
    connect(mediumBar_, &MediumBar::ScanChosen, this, &Form1::ScanMountedVolume);
}

Form1::~Form1() {
    // The index window reads the record in memory, which goes before the child windows do.
    delete Form12_;
}

// Both conversions round, so a size in pixels comes back unchanged from its twips.
int Form1::TwipsToPixels(int twips) const {
    // At 96 dpi, 7900 twips give 527 pixels, and 527 pixels give 7905 twips, which map back to
    // 527.
    return (twips * logicalDpiX() + 720) / 1440;
}

int Form1::PixelsToTwips(int pixels) const {
    // The floor of 1 keeps a zero or negative reported dpi out of the divisor.
    const int dpi = std::max(1, logicalDpiX());
    return (pixels * 1440 + dpi / 2) / dpi;
}

// Stacks the separator, the toolbar row, the record combo box, the medium bar and a body row of
// tree, list and info panel in the central widget, then fills the status bar and fixes the minimum
// size.
void Form1::BuildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(4);

    auto* Line1 = new QFrame(central);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    column->addWidget(Line1);
    column->addWidget(actions_.toolbarRow);
    querySearch_ = new QuerySearchField(*finder_, *catalogue_, this);
    // The query field sits in the toolbar row under its own name; the Query command only moves the
    // keyboard into it.
    actions_.AddToToolbarRow(QStringLiteral("ToolQuery"), QStringLiteral("Hledat"), querySearch_);
    connect(actions_.mnuQuery, &QAction::triggered, querySearch_, &QuerySearchField::TakeKeyboard);

    cmbCdList_->setObjectName(QStringLiteral("cmbCdList"));
    cmbCdList_->setToolTip(QStringLiteral("Seznam všech záznamů."));
    cmbCdList_->setEditable(false);
    cmbCdList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    column->addWidget(cmbCdList_);
    mediumBar_ = new MediumBar(context_, central);
    column->addWidget(mediumBar_);

    auto* body = new QHBoxLayout;
    // Tree and list have equal stretch, but ApplyViewMode shows only one of them, so the visible
    // one takes all the width beside the fixed-width info panel.
    body->addWidget(browser_->Strom(), 1);
    body->addWidget(browser_->lstManazer(), 1);
    browser_->Frame2()->setFixedWidth(TwipsToPixels(kInfoPanelWidthTwips));
    body->addWidget(browser_->Frame2());
    column->addLayout(body, 1);
    setCentralWidget(central);

    statusPanel1_->setObjectName(QStringLiteral("SbarPanel1"));
    statusPanel1_->setTextFormat(Qt::PlainText);
    statusPanel2_->setObjectName(QStringLiteral("SbarPanel2"));
    statusBar()->setObjectName(QStringLiteral("Sbar"));
    statusBar()->addWidget(statusPanel1_);
    statusBar()->addWidget(statusPanel2_, 1);

    // The toolbars are never squeezed, so they may ask for more than the smallest window.
    setMinimumSize(QSize(TwipsToPixels(kMinimumWidthTwips), TwipsToPixels(kMinimumHeightTwips))
                       .expandedTo(minimumSizeHint()));
    // The window starts at its minimum; LoadCfg may then plan a stored or default size.
    resize(minimumSize());
    ApplyViewMode();
}

void Form1::ConnectCommands() {
    const MainActions& a = actions_;
    // Closing goes through closeEvent, which saves settings and closes the child windows.
    connect(a.mnuEnd, &QAction::triggered, this, &QWidget::close);

    for (QAction* expand : {a.optionButtons.open, a.OpenStrom}) {
        connect(expand, &QAction::triggered, this, [this] { OpenClose(true); });
    }
    for (QAction* collapse : {a.optionButtons.close, a.CloseStrom}) {
        connect(collapse, &QAction::triggered, this, [this] { OpenClose(false); });
    }
    connect(a.optionButtons.tree, &QAction::triggered, this, &Form1::ShowTreeView);
    connect(a.optionButtons.listView, &QAction::triggered, this, &Form1::ShowDetailsView);
    // Each entry of the style drop-down switches to the list in that style.
    for (const auto& [entry, style] : {std::pair{a.listStyles.bigIcon, ViewMode::LargeIcons},
                                       std::pair{a.listStyles.smallIcon, ViewMode::SmallIcons},
                                       std::pair{a.listStyles.list, ViewMode::List},
                                       std::pair{a.listStyles.details, ViewMode::Details}}) {
        connect(entry, &QAction::triggered, this, [this, style] { ChooseListStyle(style); });
    }
    // The view menu is the keyboard's way to the views: the list shown takes the focus.
    connect(a.views.tree, &QAction::triggered, this, &Form1::ShowTreeView);
    connect(a.views.details, &QAction::triggered, this, &Form1::ShowDetailsView);
    for (const auto& [entry, style] : {std::pair{a.views.bigIcon, ViewMode::LargeIcons},
                                       std::pair{a.views.smallIcon, ViewMode::SmallIcons},
                                       std::pair{a.views.list, ViewMode::List}}) {
        connect(entry, &QAction::triggered, this, [this, style] {
            ChooseListStyle(style);
            // The focus is set after ChooseListStyle, so it lands on the list that ApplyViewMode
            // has just made visible.
            browser_->lstManazer()->VisibleView()->setFocus();
        });
    }
    for (QAction* fileTypes : {a.mnuAsoc, a.optionButtons.fileTypes}) {
        connect(fileTypes, &QAction::triggered, this, &Form1::ShowFileTypesEditor);
    }
    // The checkable entries pass their new checked state as the shown flag.
    connect(a.optionButtons.quickInfo, &QAction::triggered, this, &Form1::SetInfoPanelShown);
    connect(a.mnuQuick, &QAction::triggered, this, &Form1::SetInfoPanelShown);
    // Any toolbar switch re-evaluates all three toolbars and the row that holds them.
    for (QAction* toolbarSwitch : {a.mnuZaznam, a.mnuPolozka, a.mnuMoznosti}) {
        connect(toolbarSwitch, &QAction::triggered, this, &Form1::UpdateTools);
    }

    // Both views open the same item menu. The tree reports a viewport position, which is mapped to
    // global coordinates here, while the list's signal is passed on as is.
    const auto popItemMenu = [this](const QPoint& globalPosition) {
        actions_.mnuTreeMenu->popup(globalPosition);
    };
    connect(browser_->Strom(), &QWidget::customContextMenuRequested, this,
            [this, popItemMenu](const QPoint& pos) {
                popItemMenu(browser_->Strom()->viewport()->mapToGlobal(pos));
            });
    connect(browser_->lstManazer(), &FolderListView::ContextMenuRequested, this, popItemMenu);
    connect(browser_->lstManazer(), &FolderListView::SearchTyped, this,
            [this](const QString& typed) { Form4::Open(*browser_, typed, this); });

    // The hint lives on the tree's viewport and stays hidden until the first change of stored
    // names or the first replacement of the record in memory updates it.
    auto* hint = new EmptyCatalogueHint(browser_->Strom());
    const auto updateHint = [this, hint] {
        hint->Update(!catalogue_->CdTable().empty(), record_.items.LiveItemCount() > 0);
    };
    connect(catalogue_, &CatalogueController::RecordNamesChanged, hint, updateHint);
    connect(browser_, &RecordBrowser::RecordReplaced, hint, updateHint);

    connect(catalogue_, &CatalogueController::SummaryChanged, this, &Form1::ShowSummary);
    connect(catalogue_, &CatalogueController::StatusChanged, this, &Form1::ShowStatus);
}

// The outcome of preparing the catalogue is shown whether it succeeded or not; only a failure
// closes the window and stops the start.
bool Form1::Start() {
    frmSplash::ShowFor(context_.splashMilliseconds, this);
    // LoadCfg replaces this with the stored choice when settings are saved.
    infoPanelShown_ = true;
    const Outcome prepared = PrepareCatalogue(catalogue_->Paths());
    ShowOutcome(context_.prompt, this, prepared);
    if (!prepared.ok) {
        close();
        return false;
    }

    const GlobalSettings global = ReadGlobalSettings(context_.settings);
    savingSettings_ = global.saveSetting;
    sendToFolder_ = global.tempDir;
    // A "&" of the folder's name is a letter of the caption, not an access key.
    const QString sendToCaption =
        sendToFolder_.isEmpty()
            ? QStringLiteral(".> Nedefinováno <")
            : QString(sendToFolder_).replace(QLatin1Char('&'), QStringLiteral("&&"));
    actions_.mnuSendToTemp->setText(sendToCaption);
    // The index window gets the same caption as the menu entry, with the same escaping.
    Form12_->SetSendToCaption(sendToCaption);

    // Without saved settings the view mode is None: ApplyViewMode then hides the tree, shows the
    // list in the style it already has and checks that style's entries.
    if (savingSettings_) {
        LoadCfg();
    } else {
        viewMode_ = ViewMode::None;
        UpdateTools();
        ApplyViewMode();
    }

    // The table is taken whether or not it is damaged; damage only adds a warning.
    const FileTypesReadResult types = LoadFileTypes(context_.Files().fileTypes);
    fileTypes_ = types.table;
    if (types.damaged) {
        context_.prompt.Message(this, {QString::fromUtf8(messages::kFileTypesDamaged),
                                       QStringLiteral("Chyba"), QMessageBox::Warning});
    }

    // fileTypes_ is filled before this, so the catalogue controller, which was given it at
    // construction, sees the table just read.
    catalogue_->LoadCdList();
    setWindowTitle(MainWindowTitle(QStringLiteral(KARTOTEX_VERSION)));
    return true;
}

// Minimised is tested before maximised, so a state carrying both flags shows minimised.
void Form1::ShowAsConfigured() {
    if (configuredState_ & Qt::WindowMinimized) {
        showMinimized();
    } else if (configuredState_ & Qt::WindowMaximized) {
        showMaximized();
    } else {
        show();
    }
    // The first record loaded under the progress window before the window showed; the keyboard
    // belongs here now, not to the hidden progress window.
    activateWindow();
}

// Panel 2 takes the controllers' passing status texts, and panel 1 takes the summaries from
// ShowSummary.
void Form1::ShowStatus(const QString& text) {
    statusPanel2_->setText(text);
}

void Form1::ShowSummary(const QString& text) {
    statusPanel1_->setText(text);
}

// The tree is shown only in Tree mode and the list in every other mode, None included. The list's
// style changes only for the four list modes, and then the menu checks follow.
void Form1::ApplyViewMode() {
    browser_->Strom()->setVisible(viewMode_ == ViewMode::Tree);
    browser_->lstManazer()->setVisible(viewMode_ != ViewMode::Tree);
    using Style = FolderListView::Style;
    switch (viewMode_) {
    case ViewMode::None:
    case ViewMode::Tree:
        break; // the list keeps its style
    case ViewMode::LargeIcons:
        browser_->lstManazer()->SetStyle(Style::LargeIcons);
        break;
    case ViewMode::SmallIcons:
        browser_->lstManazer()->SetStyle(Style::SmallIcons);
        break;
    case ViewMode::List:
        browser_->lstManazer()->SetStyle(Style::List);
        break;
    case ViewMode::Details:
        browser_->lstManazer()->SetStyle(Style::Details);
        break;
    }
    MarkShownView();
}

// An entry of the view menu and its drop-down twin are checked only while the list is shown in
// that entry's style. For example, None with the list in Details style checks the two Details
// entries, while Tree checks none of them.
void Form1::MarkShownView() {
    const ViewEntries& views = actions_.views;
    const ListStyleEntries& styles = actions_.listStyles;
    views.tree->setChecked(viewMode_ == ViewMode::Tree);
    const bool listShown = viewMode_ != ViewMode::Tree;
    using Style = FolderListView::Style;
    const Style style = browser_->lstManazer()->CurrentStyle();
    for (const auto& [view, dropDown, entryStyle] :
         {std::tuple{views.bigIcon, styles.bigIcon, Style::LargeIcons},
          std::tuple{views.smallIcon, styles.smallIcon, Style::SmallIcons},
          std::tuple{views.list, styles.list, Style::List},
          std::tuple{views.details, styles.details, Style::Details}}) {
        const bool shown = listShown && style == entryStyle;
        view->setChecked(shown);
        dropDown->setChecked(shown);
    }
}

// Expand and collapse act on the tree, so the callers enable them only while the tree is shown.
void Form1::SetTreeCommandsEnabled(bool enabled) {
    for (QAction* command : {actions_.optionButtons.open, actions_.optionButtons.close,
                             actions_.OpenStrom, actions_.CloseStrom}) {
        command->setEnabled(enabled);
    }
}

void Form1::ShowTreeView() {
    viewMode_ = ViewMode::Tree;
    ApplyViewMode();
    SetTreeCommandsEnabled(true);
    browser_->Strom()->setFocus();
    browser_->TreeClicked();
}

// Unlike ChooseListStyle, this also moves the focus to the list, as ShowTreeView does for the
// tree.
void Form1::ShowDetailsView() {
    SetTreeCommandsEnabled(false);
    viewMode_ = ViewMode::Details;
    ApplyViewMode();
    browser_->lstManazer()->VisibleView()->setFocus();
    browser_->ListClicked();
}

void Form1::ChooseListStyle(ViewMode style) {
    SetTreeCommandsEnabled(false);
    browser_->ListClicked();
    viewMode_ = style;
    ApplyViewMode();
}

// Keeps the panel, the menu entry and the toolbar button in step, whichever of them changed.
void Form1::SetInfoPanelShown(bool shown) {
    infoPanelShown_ = shown;
    browser_->Frame2()->setVisible(shown);
    actions_.mnuQuick->setChecked(shown);
    actions_.optionButtons.quickInfo->setChecked(shown);
}

// Each toolbar is hidden together with its parent, which carries its caption, and the whole row is
// hidden when all three switches are off.
void Form1::UpdateTools() {
    bool anyShown = false;
    for (const auto& [toolbarSwitch, toolbar] : {std::pair{actions_.mnuZaznam, actions_.Tool1},
                                                 std::pair{actions_.mnuPolozka, actions_.Tool2},
                                                 std::pair{actions_.mnuMoznosti, actions_.Tool3}}) {
        const bool shown = toolbarSwitch->isChecked();
        toolbar->parentWidget()->setVisible(shown); // with its caption
        anyShown = anyShown || shown;
    }
    actions_.toolbarRow->setVisible(anyShown);
}

void Form1::OpenClose(bool expand) {
    browser_->OpenClose(expand);
}

// Restores toolbars, info panel, view mode and column widths. A minimised or maximised state is
// only recorded for ShowAsConfigured; a normal one plans an outer size instead, either the stored
// one or, on a first start, two thirds of the screen (1920x1040 available gives 1280x693).
void Form1::LoadCfg() {
    const WindowSettings stored = ReadWindowSettings(context_.settings);
    actions_.mnuZaznam->setChecked(stored.tool1);
    actions_.mnuPolozka->setChecked(stored.tool2);
    actions_.mnuMoznosti->setChecked(stored.tool3);
    actions_.optionButtons.quickInfo->setChecked(stored.quickInfo);
    viewMode_ = stored.layout;
    SetTreeCommandsEnabled(viewMode_ == ViewMode::Tree);
    ApplyViewMode();
    SetInfoPanelShown(stored.quickInfo);
    browser_->lstManazer()->RestoreColumnWidths(context_.settings);
    configuredState_ = stored.state == WindowState::Minimised   ? Qt::WindowMinimized
                       : stored.state == WindowState::Maximised ? Qt::WindowMaximized
                                                                : Qt::WindowNoState;
    if (configuredState_ == Qt::WindowNoState) {
        if (stored.sizeStored) {
            outerSizeToRestore_ =
                QSize(TwipsToPixels(stored.widthTwips), TwipsToPixels(stored.heightTwips));
        } else {
            // The first start: a window a newcomer can work in, not the smallest one.
            outerSizeToRestore_ = screen()->availableGeometry().size() * 2 / 3;
            centreWhenShown_ = true;
        }
        // Applied now, and again from event once the window system has framed the window.
        FitOuterSize();
    }
    UpdateTools();
}

// Turns the planned outer size into a client size by subtracting the frame. Before the window is
// framed the frame is null, so the size is applied as is and kept for another try. It is applied
// again only when the frame changes, and dropped once a non-null frame has been subtracted. For
// example, a stored 1000x700 with a 2x30 frame gives a client size of 998x670.
void Form1::FitOuterSize() {
    if (!outerSizeToRestore_) {
        return;
    }
    const QSize frame = frameGeometry().size() - size();
    if (frame == frameFittedTo_) {
        return;
    }
    // Below the minimum the window stays at its minimum; above its screen it takes the screen.
    resize(outerSizeToRestore_->boundedTo(screen()->availableGeometry().size()) - frame);
    if (isVisible()) {
        KeepOnScreen();
    }
    frameFittedTo_ = frame;
    if (!frame.isNull()) {
        outerSizeToRestore_.reset(); // the frame is known: the window has its stored outer size
    }
}

// Moves a normal window back inside the available area of its screen; the caller passes the frame,
// so the title bar counts too.
void Form1::KeepOnScreen() {
    if (windowState() != Qt::WindowNoState) {
        return; // the window system places a maximised or minimised window
    }
    const QRect available = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    // Clamps one axis. With the area at x 0 and width 1920, a frame of width 800 at x 1500 moves
    // to 1120. A frame wider than the area aligns to its left edge, because max wins over min.
    const auto within = [](int at, int length, int first, int room) {
        return std::max(first, std::min(at, first + room - length));
    };
    const QPoint onScreen(within(frame.x(), frame.width(), available.x(), available.width()),
                          within(frame.y(), frame.height(), available.y(), available.height()));
    if (onScreen != frame.topLeft()) {
        move(onScreen);
    }
}

bool Form1::event(QEvent* event) {
    // The window system frames the window once it is shown, at the latest when it moves it into
    // its frame or activates it.
    switch (event->type()) {
    case QEvent::Show:
        FitOuterSize();
        // Centring happens only on the first show after a first start, and only for a normal
        // window; the flag is cleared either way.
        if (centreWhenShown_ && windowState() == Qt::WindowNoState) {
            CentreOnScreen(*this, screen());
        }
        centreWhenShown_ = false;
        // Runs after centring, so a centred window is also kept inside the screen.
        KeepOnScreen();
        break;
    case QEvent::Move:
    case QEvent::WindowActivate:
        FitOuterSize();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

// The stored size is the outer frame in twips, the same measure that LoadCfg hands to
// FitOuterSize; the current frame size is written whatever the state.
void Form1::SaveCfg() {
    WindowSettings shown;
    shown.tool1 = actions_.mnuZaznam->isChecked();
    shown.tool2 = actions_.mnuPolozka->isChecked();
    shown.tool3 = actions_.mnuMoznosti->isChecked();
    shown.quickInfo = actions_.optionButtons.quickInfo->isChecked();
    shown.layout = viewMode_;
    shown.state = isMinimized()   ? WindowState::Minimised
                  : isMaximized() ? WindowState::Maximised
                                  : WindowState::Normal;
    shown.widthTwips = PixelsToTwips(frameGeometry().width());
    shown.heightTwips = PixelsToTwips(frameGeometry().height());
    WriteWindowSettings(context_.settings, shown);
    browser_->lstManazer()->StoreColumnWidths(context_.settings);
}

// Settings are written while the widgets still show their state. The record is cleared between
// BeginRebuild and EndRebuild so that the browser handles it as one rebuild. Then each direct
// child that is a separate window is closed, and the close is always accepted.
void Form1::closeEvent(QCloseEvent* event) {
    if (savingSettings_) {
        SaveCfg();
    }
    browser_->BeginRebuild();
    record_.Clear();
    browser_->EndRebuild();
    // Only direct children are looked at, and isWindow skips the embedded widgets among them.
    const auto windows = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* window : windows) {
        if (window->isWindow()) {
            window->close();
        }
    }
    event->accept();
}

void Form1::ConnectScanCommands() {
    for (QAction* newRecord : {actions_.mnuNew, actions_.recordButtons.newRecord}) {
        connect(newRecord, &QAction::triggered, this, &Form1::ShowNewRecordDialog);
    }
    for (QAction* wizard : {actions_.mnuWizard, actions_.optionButtons.wizard}) {
        connect(wizard, &QAction::triggered, this, &Form1::ShowWizard);
    }
}

// Created on first use and kept from then on; its status and summary texts go to the same panels
// as the other controllers'.
ScanController& Form1::Scanner() {
    if (scanner_ == nullptr) {
        scanner_ = new ScanController(context_, fileTypes_, *browser_, *catalogue_, *saver_,
                                      cmbCdList_, *Form8_, this);
        connect(scanner_, &ScanController::StatusChanged, this, &Form1::ShowStatus);
        connect(scanner_, &ScanController::SummaryChanged, this, &Form1::ShowSummary);
    }
    return *scanner_;
}

// A dialog that was deleted, or that reports being unloaded, is replaced by a new one using the
// same scanner.
Form2& Form1::NewRecordDialog() {
    if (Form2_.isNull() || Form2_->IsUnloaded()) {
        Form2_ = new Form2(context_, Scanner(), this);
    }
    return *Form2_;
}

void Form1::ShowNewRecordDialog() {
    Form2& dialog = NewRecordDialog();
    if (dialog.IsUnloaded()) {
        return; // its filters could not be read
    }
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

void Form1::ShowFileTypesEditor() {
    if (Form9_.isNull()) {
        Form9_ = new Form9(context_, fileTypes_, this);
    }
    Form9_->ShowEditor();
}

// A new wizard that cannot read its filters is not shown, and because it stays unloaded the next
// call builds another one.
void Form1::ShowWizard() {
    if (Form11_.isNull() || Form11_->IsUnloaded()) {
        Form11_ = new Form11(context_, Scanner(), this);
        if (Form11_->IsUnloaded()) {
            return; // its filters could not be read
        }
        // A wizard's end also ends the new-record dialog, so the next "Nový" starts from the
        // stored switches.
        connect(Form11_, &Form11::Ended, this, [this] {
            if (!Form2_.isNull()) {
                Form2_->Unload();
            }
        });
    }
    Form11_->show();
    Form11_->raise();
    Form11_->activateWindow();
}

// A fresh options dialog each time; it blocks the whole application and deletes itself when
// closed.
void Form1::ShowOptionsDialog() {
    auto* dialog = new Form13(context_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

void Form1::ShowRecordOfMedium(const QString& name) {
    finder_->ShowStoredItem(name, ItemKey(0));
}

void Form1::UpdateRecordOfMedium(const QString& name, const QString& mountPoint) {
    ShowRecordOfMedium(name);
    // The update runs only when showing the record made it current, so a medium is never used to
    // update a different record.
    if (catalogue_->CurrentCd().name == name.toStdString()) {
        updater_->UpdateFrom(mountPoint);
    }
}

// The dialog gets the mount point first and is then shown as from the menu; when its filters
// cannot be read, nothing is shown.
void Form1::ScanMountedVolume(const QString& mountPoint) {
    Form2& dialog = NewRecordDialog();
    if (!dialog.IsUnloaded()) {
        dialog.ChooseFolder(mountPoint);
        ShowNewRecordDialog();
    }
}

// Choosing a copy in the duplicates window shows that stored item through the finder.
void Form1::ShowDuplicates() {
    if (duplicates_.isNull()) {
        duplicates_ = new DuplicatesWindow(context_, *Form8_, this);
        connect(duplicates_, &DuplicatesWindow::CopyChosen, finder_,
                &FindController::ShowStoredItem);
    }
    duplicates_->Open();
}

// For the selected item the space window opens at the item itself if it is a folder, otherwise at
// its parent. With nothing found, or for a top-level file, or for the whole record, it opens at
// the first top-level node. With no such node nothing opens.
void Form1::ShowSpace(bool ofSelected) {
    const ItemTree& tree = record_.tree;
    std::optional<std::size_t> folder;
    if (ofSelected) {
        folder = record_.items.FindItemRow(items_->SelectedKey());
        if (folder && record_.items[*folder].isFile()) {
            folder = tree.Parent(*folder);
        }
    }
    if (!folder || *folder == ItemTree::kNone) {
        if (tree.Children(ItemTree::kNone).empty()) {
            return; // no record shown
        }
        folder = tree.Children(ItemTree::kNone).front();
    }
    if (space_.isNull()) {
        space_ = new SpaceWindow(context_, *Form8_, fileTypes_, this);
        connect(space_, &SpaceWindow::ItemChosen, this,
                [this](const QString& record, const std::string& key, bool mainRecord) {
                    if (!mainRecord) {
                        finder_->ShowStoredItem(record, key);
                    } else if (const auto row = record_.items.FindItemRow(key)) {
                        browser_->ShowNode(*row);
                    }
                });
    }
    space_->Open(record_, catalogue_->CurrentCd().name, *folder);
}

// The window is created once, and each call reopens it for the record that is current now.
void Form1::ShowStatistics() {
    if (statistics_.isNull()) {
        statistics_ = new StatisticsWindow(context_, *Form8_, fileTypes_, this);
    }
    statistics_->Open(catalogue_->CurrentCd().name);
}

} // namespace kartotex
