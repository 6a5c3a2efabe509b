#include "gui/app/Form1.h"

#include "core/app/CatalogueStartup.h"
#include "core/app/Messages.h"
#include "core/base/TextRules.h"
#include "gui/app/frmSplash.h"
#include "gui/browse/EditController.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/InfoPanel.h"
#include "gui/browse/ItemController.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/scan/Form2.h"
#include "gui/scan/ScanController.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/Form8.h"
#include "gui/shared/OutcomeMessage.h"
#include "gui/shared/Pictures.h"
#include "gui/store/CatalogueController.h"
#include "gui/store/SaveController.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace kartotex {
namespace {

// The smallest window, in 1/1440 inch.
constexpr int kMinimumWidthTwips = 7900;
constexpr int kMinimumHeightTwips = 7440;
constexpr int kInfoPanelWidthTwips = 3795;
// The largest stored window size taken as it is (about 8 m); a larger number, 1e30 say, stands
// for this. It keeps the conversion to pixels within int at any screen resolution.
constexpr std::int64_t kLargestWindowTwips = 500000;

// A stored size in twips, read as the number its text begins with.
int StoredTwips(const QString& text) {
    return static_cast<int>(
        std::min(ClampedWholeNumber(LeadingNumber(text.toStdString())), kLargestWindowTwips));
}

} // namespace

Form1::Form1(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), actions_(this),
      browser_(new RecordBrowser(record_, this)), Form8_(new Form8(this)),
      cmbCdList_(new QComboBox(this)), statusPanel1_(new QLabel(this)),
      statusPanel2_(new QLabel(this)),
      catalogue_(new CatalogueController(context, record_, fileTypes_, *browser_, cmbCdList_,
                                         *Form8_, this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kartotex"));
    setWindowIcon(ProgramIcon());
    edits_ = new EditController(context, record_, *browser_, actions_, *Form8_, viewMode_, this);
    saver_ = new SaveController(context, record_, *catalogue_, actions_, *Form8_, this);
    items_ = new ItemController(
        context, record_, *browser_, actions_, viewMode_, fileTypes_, sendToFolder_,
        {[this] { return cmbCdList_->currentText(); },
         [this] { return QString::fromStdString(catalogue_->CurrentCd().name); }},
        this);
    connect(items_, &ItemController::StatusChanged, this, &Form1::ShowStatus);
    connect(saver_, &SaveController::StatusChanged, this, &Form1::ShowStatus);
    BuildLayout();
    ConnectCommands();
    ConnectScanCommands();
}

Form1::~Form1() = default;

// Both conversions round, so a size in pixels comes back unchanged from its twips.
int Form1::TwipsToPixels(int twips) const {
    return (twips * logicalDpiX() + 720) / 1440;
}

int Form1::PixelsToTwips(int pixels) const {
    const int dpi = std::max(1, logicalDpiX());
    return (pixels * 1440 + dpi / 2) / dpi;
}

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

    cmbCdList_->setObjectName(QStringLiteral("cmbCdList"));
    cmbCdList_->setToolTip(QStringLiteral("Seznam všech záznamů."));
    cmbCdList_->setEditable(false);
    cmbCdList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    column->addWidget(cmbCdList_);

    auto* body = new QHBoxLayout;
    body->addWidget(browser_->Strom(), 1);
    body->addWidget(browser_->lstManazer(), 1);
    browser_->Frame2()->setFixedWidth(TwipsToPixels(kInfoPanelWidthTwips));
    body->addWidget(browser_->Frame2());
    column->addLayout(body, 1);
    setCentralWidget(central);

    statusPanel1_->setObjectName(QStringLiteral("SbarPanel1"));
    statusPanel2_->setObjectName(QStringLiteral("SbarPanel2"));
    statusBar()->setObjectName(QStringLiteral("Sbar"));
    statusBar()->addWidget(statusPanel1_);
    statusBar()->addWidget(statusPanel2_, 1);

    // The toolbars are never squeezed, so they may ask for more than the smallest window.
    setMinimumSize(QSize(TwipsToPixels(kMinimumWidthTwips), TwipsToPixels(kMinimumHeightTwips))
                       .expandedTo(minimumSizeHint()));
    resize(minimumSize());
    ApplyViewMode();
}

void Form1::ConnectCommands() {
    const MainActions& a = actions_;
    connect(a.mnuEnd, &QAction::triggered, this, &QWidget::close);

    for (QAction* expand : {a.tool3.open, a.OpenStrom}) {
        connect(expand, &QAction::triggered, this, [this] { OpenClose(true); });
    }
    for (QAction* collapse : {a.tool3.close, a.CloseStrom}) {
        connect(collapse, &QAction::triggered, this, [this] { OpenClose(false); });
    }
    connect(a.tool3.tree, &QAction::triggered, this, &Form1::ShowTreeView);
    connect(a.tool3.listView, &QAction::triggered, this, &Form1::ShowDetailsView);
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
            browser_->lstManazer()->VisibleView()->setFocus();
        });
    }
    connect(a.tool3.quickInfo, &QAction::triggered, this, &Form1::SetInfoPanelShown);
    connect(a.mnuQuick, &QAction::triggered, this, &Form1::SetInfoPanelShown);
    for (QAction* toolbarSwitch : {a.mnuZaznam, a.mnuPolozka, a.mnuMoznosti}) {
        connect(toolbarSwitch, &QAction::triggered, this, &Form1::UpdateTools);
    }

    const auto popItemMenu = [this](const QPoint& globalPosition) {
        actions_.mnuTreeMenu->popup(globalPosition);
    };
    connect(browser_->Strom(), &QWidget::customContextMenuRequested, this,
            [this, popItemMenu](const QPoint& pos) {
                popItemMenu(browser_->Strom()->viewport()->mapToGlobal(pos));
            });
    connect(browser_->lstManazer(), &FolderListView::ContextMenuRequested, this, popItemMenu);

    connect(catalogue_, &CatalogueController::SummaryChanged, this, &Form1::ShowSummary);
    connect(catalogue_, &CatalogueController::StatusChanged, this, &Form1::ShowStatus);
}

bool Form1::Start() {
    frmSplash::ShowFor(context_.splashMilliseconds, this);
    infoPanelShown_ = true;
    const Outcome prepared = PrepareCatalogue(catalogue_->Paths());
    ShowOutcome(context_.prompt, this, prepared);
    if (!prepared.ok) {
        close();
        return false;
    }

    savingSettings_ = context_.settings.Read(kSettingsApplication, QStringLiteral("Global"),
                                             QStringLiteral("SaveSetting"),
                                             QStringLiteral("1")) == QStringLiteral("1");
    sendToFolder_ = context_.settings.Read(kSettingsApplication, QStringLiteral("Global"),
                                           QStringLiteral("TempDir"), QString());
    actions_.mnuSendToTemp->setText(sendToFolder_.isEmpty() ? QStringLiteral(".> Nedefinováno <")
                                                            : sendToFolder_);

    if (savingSettings_) {
        LoadCfg();
    } else {
        viewMode_ = ViewMode::None;
        UpdateTools();
        ApplyViewMode();
    }

    const FileTypesReadResult types = LoadFileTypes(context_.Files().fileTypes);
    fileTypes_ = types.table;
    if (types.damaged) {
        context_.prompt.Message(this, {QString::fromUtf8(messages::kFileTypesDamaged),
                                       QStringLiteral("Chyba"), QMessageBox::Warning});
    }

    catalogue_->LoadCdList();
    setWindowTitle(QStringLiteral("Kartotex v2.0"));
    return true;
}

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

void Form1::ShowStatus(const QString& text) {
    statusPanel2_->setText(text);
}

void Form1::ShowSummary(const QString& text) {
    statusPanel1_->setText(text);
}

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

void Form1::SetTreeCommandsEnabled(bool enabled) {
    for (QAction* command :
         {actions_.tool3.open, actions_.tool3.close, actions_.OpenStrom, actions_.CloseStrom}) {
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

void Form1::SetInfoPanelShown(bool shown) {
    infoPanelShown_ = shown;
    browser_->Frame2()->setVisible(shown);
    actions_.mnuQuick->setChecked(shown);
    actions_.tool3.quickInfo->setChecked(shown);
}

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

void Form1::LoadCfg() {
    const auto read = [this](const char* key, const char* fallback) {
        return context_.settings.Read(kSettingsApplication, QStringLiteral("Preference"),
                                      QString::fromLatin1(key), QString::fromLatin1(fallback));
    };
    const auto truth = [](const QString& value) {
        return value.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
               (value.toInt() != 0);
    };
    actions_.mnuZaznam->setChecked(truth(read("Tool1", "True")));
    actions_.mnuPolozka->setChecked(truth(read("Tool2", "True")));
    actions_.mnuMoznosti->setChecked(truth(read("Tool3", "True")));
    const bool quickInfo = read("QuickInfo", "1").toInt() != 0;
    actions_.tool3.quickInfo->setChecked(quickInfo);
    // A number out of range stands for the nearest mode.
    viewMode_ = static_cast<ViewMode>(std::clamp(read("Layout", "1").toInt(),
                                                 static_cast<int>(ViewMode::None),
                                                 static_cast<int>(ViewMode::Details)));
    SetTreeCommandsEnabled(viewMode_ == ViewMode::Tree);
    ApplyViewMode();
    SetInfoPanelShown(quickInfo);
    browser_->lstManazer()->RestoreColumnWidths(context_.settings);
    const int state = read("WState", "0").toInt();
    configuredState_ = state == 1   ? Qt::WindowMinimized
                       : state == 2 ? Qt::WindowMaximized
                                    : Qt::WindowNoState;
    if (configuredState_ == Qt::WindowNoState) {
        const int width = TwipsToPixels(StoredTwips(read("Form1Width", "")));
        const int height = TwipsToPixels(StoredTwips(read("Form1Height", "")));
        outerSizeToRestore_ = QSize(width, height);
        FitOuterSize();
    }
    UpdateTools();
}

void Form1::FitOuterSize() {
    if (!outerSizeToRestore_) {
        return;
    }
    const QSize frame = frameGeometry().size() - size();
    if (frame == frameFittedTo_) {
        return;
    }
    // Below the minimum the window stays at its minimum.
    resize(*outerSizeToRestore_ - frame);
    frameFittedTo_ = frame;
    if (!frame.isNull()) {
        outerSizeToRestore_.reset(); // the frame is known: the window has its stored outer size
    }
}

bool Form1::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::WindowActivate:
        // The window system frames the window once it is shown, at the latest when it moves it
        // into its frame or activates it.
        FitOuterSize();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void Form1::SaveCfg() {
    const auto write = [this](const char* key, const QString& value) {
        context_.settings.Write(kSettingsApplication, QStringLiteral("Preference"),
                                QString::fromLatin1(key), value);
    };
    const auto word = [](bool value) {
        return value ? QStringLiteral("True") : QStringLiteral("False");
    };
    write("Tool1", word(actions_.mnuZaznam->isChecked()));
    write("Tool2", word(actions_.mnuPolozka->isChecked()));
    write("Tool3", word(actions_.mnuMoznosti->isChecked()));
    write("QuickInfo",
          actions_.tool3.quickInfo->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    write("Layout", QString::number(static_cast<int>(viewMode_)));
    browser_->lstManazer()->StoreColumnWidths(context_.settings);
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    if (state == 0) {
        write("Form1Width", QString::number(PixelsToTwips(frameGeometry().width())));
        write("Form1Height", QString::number(PixelsToTwips(frameGeometry().height())));
    }
    write("WState", QString::number(state));
}

void Form1::closeEvent(QCloseEvent* event) {
    if (savingSettings_) {
        SaveCfg();
    }
    browser_->BeginRebuild();
    record_.Clear();
    browser_->EndRebuild();
    const auto windows = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* window : windows) {
        if (window->isWindow()) {
            window->close();
        }
    }
    event->accept();
}

void Form1::ConnectScanCommands() {
    for (QAction* newRecord : {actions_.mnuNew, actions_.tool1.newRecord}) {
        connect(newRecord, &QAction::triggered, this, &Form1::ShowNewRecordDialog);
    }
    // The save reads the name and the switch of the new-record dialog, loading it when needed.
    saver_->SetScanDialog({[this] { return NewRecordDialog().RecordName(); },
                           [this] { return NewRecordDialog().AutoSaveChecked(); },
                           [this] { Scanner().HideBusyWindow(); }});
}

ScanController& Form1::Scanner() {
    if (scanner_ == nullptr) {
        scanner_ = new ScanController(context_, fileTypes_, *browser_, *catalogue_, cmbCdList_,
                                      *Form8_, this);
        connect(scanner_, &ScanController::StatusChanged, this, &Form1::ShowStatus);
        connect(scanner_, &ScanController::SummaryChanged, this, &Form1::ShowSummary);
    }
    return *scanner_;
}

Form2& Form1::NewRecordDialog() {
    if (Form2_.isNull() || Form2_->IsUnloaded()) {
        Form2_ = new Form2(
            context_, Scanner(), [this] { saver_->SaveCd(true); }, this);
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

} // namespace kartotex
