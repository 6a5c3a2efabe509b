/*
 * Builds the busy window and turns every way of dismissing it, the Cancel button, Escape through
 * reject and the close box, into one CancelRequested per run, because the Cancel button's enabled
 * state marks a request already made. Begin readies the window for a new run, and ShowPath follows
 * the work. Only the owner's hide takes the window away.
 */
#include "gui/shared/BusyDialog.h"

#include "gui/shared/LargeText.h"
#include "gui/shared/PlainText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kartotex {
namespace {

constexpr int kPathLabelWidth = 360;

} // namespace

BusyDialog::BusyDialog(const BusyDialogNames& names, const QString& headline, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      path_(new QLabel(this)), cmdCancel_(new QPushButton(QStringLiteral("Zrušit"), this)) {
    setObjectName(names.window);
    setWindowTitle(QStringLiteral("Pracuji..."));
    setWindowModality(Qt::ApplicationModal);
    setCursor(Qt::WaitCursor);

    auto* headlineLabel = new QLabel(headline, this);
    headlineLabel->setObjectName(names.headline);
    headlineLabel->setAlignment(Qt::AlignCenter);
    ShowInLargeBold(headlineLabel);

    path_->setObjectName(names.path);
    path_->setAlignment(Qt::AlignCenter);
    path_->setTextFormat(Qt::PlainText); // a name may hold "<"
    // A fixed width, so ShowPath elides against a width that does not change with the text shown.
    path_->setFixedWidth(kPathLabelWidth);

    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setCursor(Qt::ArrowCursor);
    // Enter does not press Cancel; only a click, Escape or the close box asks to stop.
    cmdCancel_->setAutoDefault(false);
    connect(cmdCancel_, &QPushButton::clicked, this, &BusyDialog::RequestCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headlineLabel);
    layout->addWidget(path_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Fixed at its first size, so a long path cannot widen the window.
    setFixedSize(sizeHint());
}

void BusyDialog::Begin() {
    path_->clear();
    path_->setToolTip(QString());
    // Re-enabled at each start, so a run after a cancelled one can be cancelled again.
    cmdCancel_->setEnabled(true);
    show();
    raise();
}

void BusyDialog::ShowPath(const QString& path) {
    // Elided in the middle to the label's fixed width; the tool tip keeps the whole path.
    path_->setText(path_->fontMetrics().elidedText(path, Qt::ElideMiddle, path_->width()));
    path_->setToolTip(PlainToolTip(path));
}

void BusyDialog::RequestCancel() {
    // A second request while the button is disabled is dropped, so the owner hears one
    // CancelRequested until Begin runs again.
    if (cmdCancel_->isEnabled()) {
        cmdCancel_->setEnabled(false);
        emit CancelRequested();
    }
}

// Escape calls reject; not calling the base keeps the window open until the owner hides it.
void BusyDialog::reject() {
    RequestCancel();
}

void BusyDialog::closeEvent(QCloseEvent* event) {
    // A visible window refuses to close; a hidden one closes normally.
    if (isVisible()) {
        RequestCancel();
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace kartotex
