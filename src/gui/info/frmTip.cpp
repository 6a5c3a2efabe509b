/*
 * Builds the tip window and steps through tips read from a file. The first tip shown is drawn at
 * random; each later request moves one tip on and wraps after the last. The check box writes its
 * state to the settings store under the executable's name whenever it changes. ShowNextTip shares
 * the tip list, index, first-tip flag and random engine with LoadTips and DisplayCurrentTip.
 */
#include "gui/info/frmTip.h"

#include "core/app/TipsFile.h"
#include "gui/shared/CentreOnScreen.h"
#include "gui/shared/LargeText.h"
#include "platform/LocalPath.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace kartotex {

frmTip::frmTip(SettingsStore& settings, const QString& executableName, const QString& tipsFile,
               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      settings_(settings), executableName_(executableName),
      random_(static_cast<std::mt19937::result_type>(
          std::chrono::system_clock::now().time_since_epoch().count())),
      lblTipText_(new QLabel(this)), chkLoadTipsAtStartup_(new QCheckBox(this)) {
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip dne"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* picture = new QFrame(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setFrameShape(QFrame::Box);
    picture->setAutoFillBackground(true);
    QPalette white = picture->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    picture->setPalette(white);
    auto* heading = new QLabel(QStringLiteral("Víte že..."), picture);
    heading->setObjectName(QStringLiteral("Label1"));
    ShowInLargeBold(heading);
    // The label is created with the dialog as parent and moved into the white frame here, so it is
    // laid out inside that frame.
    lblTipText_->setParent(picture);
    lblTipText_->setObjectName(QStringLiteral("lblTipText"));
    lblTipText_->setWordWrap(true);
    lblTipText_->setTextFormat(Qt::PlainText); // tips.dat is text, never markup
    lblTipText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The fixed size keeps the window from resizing as tips of different lengths are shown.
    lblTipText_->setFixedSize(360, 120);
    auto* pictureColumn = new QVBoxLayout(picture);
    pictureColumn->addWidget(heading);
    pictureColumn->addWidget(lblTipText_);

    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Uzavře toto dialogové okno"));
    cmdOK->setDefault(true);
    auto* cmdNextTip = new QPushButton(QStringLiteral("&Další tip"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    cmdNextTip->setToolTip(QStringLiteral("Ukáže další tip"));
    cmdNextTip->setAutoDefault(false);
    chkLoadTipsAtStartup_->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    chkLoadTipsAtStartup_->setText(QStringLiteral("&Zobrazuj tipy při startu"));
    chkLoadTipsAtStartup_->setToolTip(
        QStringLiteral("Mají se tyto Tipy zobrazit také při dalším spuštění programu?"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdNextTip);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 1);
    top->addLayout(buttons);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(chkLoadTipsAtStartup_);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::ShowNextTip);
    // Connected before the box is checked below, because the box starts unchecked:
    // setChecked(true) then emits toggled(true) and stores the setting at every opening.
    connect(chkLoadTipsAtStartup_, &QCheckBox::toggled, this,
            [this](bool checked) { SetShowTipsAtStartup(settings_, executableName_, checked); });

    // Every opening switches the tips at start-up on again.
    chkLoadTipsAtStartup_->setChecked(true);
    // On success LoadTips has already shown the first tip; on failure the label shows the
    // not-found note instead.
    if (!LoadTips(tipsFile)) {
        lblTipText_->setText(
            QStringLiteral("Soubor tips.dat nebyl nalezen? Proto tedy žádné tipy neuvidíte.... "
                           "Zkuste přeinstalovat program."));
    }
    adjustSize();
    // The size is settled first so that centring uses the final size; the parent's screen is used
    // when there is a parent.
    CentreOnScreen(*this, parent != nullptr ? parent->screen() : screen());
}

bool frmTip::LoadTips(const QString& fileName) {
    // An empty name fails without touching the file system or the current tips.
    if (fileName.isEmpty()) {
        return false;
    }
    std::optional<std::vector<std::string>> tips = ReadTips(LocalPath(fileName));
    if (!tips) {
        return false;
    }
    // Replaces any tips read before; on failure the old list stays.
    TipList = std::move(*tips);
    ShowNextTip();
    return true;
}

void frmTip::DisplayCurrentTip() {
    if (!TipList.empty()) {
        lblTipText_->setText(QString::fromStdString(TipList[TipIndex]));
    }
}

void frmTip::ShowNextTip() {
    if (TipList.empty()) {
        return;
    }
    if (firstTip_) {
        // The guard above ensures at least one tip. With 5 tips this draws 0 to 4, say 3; later
        // calls give 4, then (4 + 1) % 5 = 0.
        TipIndex = std::uniform_int_distribution<std::size_t>(0, TipList.size() - 1)(random_);
        firstTip_ = false;
    } else {
        TipIndex = (TipIndex + 1) % TipList.size();
    }
    DisplayCurrentTip();
}

} // namespace kartotex
