/*
 * Fills the bar for one mounted volume and turns the user's choice into a signal for the main
 * window. OfferVolume computes the volume's key and skips the volume when the stored ignored list
 * holds that key. It then looks up the catalogue records of the volume and keeps the mount point
 * and key for the buttons pressed later. Each button hides the bar through Dismiss before it emits
 * or stores anything. Dismiss hands the keyboard back to the widget that NoteFocusChange recorded
 * when the keyboard entered the bar.
 */
#include "gui/app/MediumBar.h"

#include "core/app/VolumeRecords.h"
#include "gui/app/IgnoredVolumes.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/NamedWidgets.h"
#include "platform/LocalPath.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace kartotex {
namespace {

// Tab focus only, so a click leaves the keyboard where it was, and without auto-default the button
// never becomes a default one.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = Named(new QPushButton(text, parent), name);
    button->setFocusPolicy(Qt::TabFocus);
    button->setAutoDefault(false);
    return button;
}

QString MediumText(const MediumIdentity& volume, const QString& mountPoint,
                   const std::vector<CdEntry>& records) {
    // An unlabelled volume is named by its mount point alone: "/media/x" gives "Připojeno médium
    // /media/x."
    QString text = volume.label.empty() ? QStringLiteral("Připojeno médium %1.").arg(mountPoint)
                                        : QStringLiteral("Připojeno médium „%1“ (%2).")
                                              .arg(LocalText(volume.label), mountPoint);
    if (records.empty()) {
        return text + QStringLiteral(" Žádný uložený záznam nemá toto médium.");
    }
    // With one record the combo box stays hidden but still holds that name, which the show and
    // update buttons read.
    if (records.size() == 1) {
        return text + QStringLiteral(" Je to médium záznamu „%1“.")
                          .arg(QString::fromStdString(records.front().name));
    }
    return text + QStringLiteral(" Odpovídá mu více záznamů, vyberte jeden:");
}

} // namespace

MediumBar::MediumBar(AppContext& context, QWidget* parent)
    : QFrame(parent), context_(context), lblMedium_(MakeLabel(this, "lblMedium")),
      cmbMediumRecords_(Named(new QComboBox(this), "cmbMediumRecords")),
      cmdShowRecord_(MakeButton(this, "cmdShowRecord", QStringLiteral("Zobrazit záznam"))),
      cmdUpdateRecord_(
          MakeButton(this, "cmdUpdateRecord", QStringLiteral("Aktualizovat záznam..."))),
      cmdScanNew_(MakeButton(this, "cmdScanNew", QStringLiteral("Prohledat jako nový záznam..."))),
      cmdIgnore_(MakeButton(this, "cmdIgnore", QStringLiteral("Ignorovat"))),
      cmdCloseBar_(MakeButton(this, "cmdCloseBar", QStringLiteral("Zavřít"))) {
    setObjectName(QStringLiteral("fraMedium"));
    setFrameShape(QFrame::StyledPanel);
    lblMedium_->setWordWrap(true);
    cmbMediumRecords_->setFocusPolicy(Qt::TabFocus);
    cmdIgnore_->setToolTip(QStringLiteral("Toto médium už nenabízet (vrátíte ho v Možnostech)"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(lblMedium_, 1);
    for (QWidget* control :
         {static_cast<QWidget*>(cmbMediumRecords_), static_cast<QWidget*>(cmdShowRecord_),
          static_cast<QWidget*>(cmdUpdateRecord_), static_cast<QWidget*>(cmdScanNew_),
          static_cast<QWidget*>(cmdIgnore_), static_cast<QWidget*>(cmdCloseBar_)}) {
        row->addWidget(control);
    }
    hide();
    connect(cmdShowRecord_, &QPushButton::clicked, this, &MediumBar::ShowChosenRecord);
    connect(cmdUpdateRecord_, &QPushButton::clicked, this, &MediumBar::UpdateChosenRecord);
    connect(cmdScanNew_, &QPushButton::clicked, this, &MediumBar::ScanAsNew);
    connect(cmdIgnore_, &QPushButton::clicked, this, &MediumBar::IgnoreVolume);
    connect(cmdCloseBar_, &QPushButton::clicked, this, &MediumBar::Dismiss);
    // Watches every focus change in the application, so the bar learns where the keyboard was
    // before it entered.
    connect(qApp, &QApplication::focusChanged, this, &MediumBar::NoteFocusChange);
}

void MediumBar::OfferVolume(const QString& mountPoint) {
    const MediumIdentity volume = context_.volumeIdentity(mountPoint);
    std::string key = VolumeKey(volume);
    const std::vector<std::string> ignored = ReadIgnoredVolumes(context_.settings);
    // An empty key is never looked up, so a volume without a key is always offered. The same empty
    // key leaves Ignore disabled below.
    if (!key.empty() && std::find(ignored.begin(), ignored.end(), key) != ignored.end()) {
        return;
    }
    const VolumeRecords found = FindRecordsOfVolume(context_.Files().catalogue, volume);
    // Kept for the later button presses: the signals carry this mount point, and IgnoreVolume
    // stores this key.
    mountPoint_ = mountPoint;
    volumeKey_ = std::move(key);
    lblMedium_->setText(MediumText(volume, mountPoint, found.records));
    cmbMediumRecords_->clear();
    for (const CdEntry& record : found.records) {
        cmbMediumRecords_->addItem(QString::fromStdString(record.name));
    }
    // The list appears only when the user must choose among two or more records.
    cmbMediumRecords_->setVisible(found.records.size() > 1);
    // With no record to show or update, only scan, ignore and close remain.
    cmdShowRecord_->setVisible(!found.records.empty());
    cmdUpdateRecord_->setVisible(!found.records.empty());
    cmdIgnore_->setEnabled(!volumeKey_.empty());
    show();
}

void MediumBar::ShowChosenRecord() {
    const QString name = cmbMediumRecords_->currentText();
    // Hiding first means the keyboard is already back where it was when the receiver acts on the
    // signal.
    Dismiss();
    emit ShowRecordChosen(name);
}

void MediumBar::UpdateChosenRecord() {
    const QString name = cmbMediumRecords_->currentText();
    Dismiss();
    emit UpdateChosen(name, mountPoint_);
}

void MediumBar::ScanAsNew() {
    Dismiss();
    emit ScanChosen(mountPoint_);
}

void MediumBar::IgnoreVolume() {
    // Re-reads the stored list, so keys written since the bar was shown, for example by the
    // options dialog, are kept.
    std::vector<std::string> ignored = ReadIgnoredVolumes(context_.settings);
    ignored.push_back(volumeKey_);
    WriteIgnoredVolumes(context_.settings, ignored);
    Dismiss();
}

void MediumBar::Dismiss() {
    // This is asked before hide(), because hiding a widget that has the keyboard moves the
    // keyboard elsewhere.
    const bool hadKeyboard = isAncestorOf(QApplication::focusWidget());
    hide();
    // A widget destroyed meanwhile reads as null through the QPointer and is skipped. A bar that
    // never had the keyboard leaves focus alone.
    if (hadKeyboard && focusBefore_) {
        focusBefore_->setFocus(Qt::OtherFocusReason);
    }
}

void MediumBar::NoteFocusChange(QWidget* from, QWidget* to) {
    // Only an entry from outside the bar records where the keyboard came from. Moves between the
    // bar's own controls keep the first widget recorded.
    if (to != nullptr && isAncestorOf(to) && (from == nullptr || !isAncestorOf(from))) {
        focusBefore_ = from;
    }
}

} // namespace kartotex
