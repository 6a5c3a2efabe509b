#include "gui/browse/CopyProgressDialog.h"

#include "gui/shared/LargeText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kartotex {
namespace {

constexpr int kFileLabelWidth = 360;

} // namespace

CopyProgressDialog::CopyProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblFile_(new QLabel(this)), cmdCancel_(new QPushButton(QStringLiteral("Zrušit"), this)) {
    setObjectName(QStringLiteral("CopyProgressDialog"));
    setWindowTitle(QStringLiteral("Pracuji..."));
    setWindowModality(Qt::ApplicationModal);
    setCursor(Qt::WaitCursor);

    auto* lblText = new QLabel(QStringLiteral("Kopíruji"), this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setAlignment(Qt::AlignCenter);
    ShowInLargeBold(lblText);

    lblFile_->setObjectName(QStringLiteral("lblFile"));
    lblFile_->setAlignment(Qt::AlignCenter);
    lblFile_->setTextFormat(Qt::PlainText);
    lblFile_->setFixedWidth(kFileLabelWidth);

    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setCursor(Qt::ArrowCursor);
    cmdCancel_->setAutoDefault(false);
    connect(cmdCancel_, &QPushButton::clicked, this, &CopyProgressDialog::RequestCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblText);
    layout->addWidget(lblFile_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

void CopyProgressDialog::Begin() {
    lblFile_->clear();
    lblFile_->setToolTip(QString());
    cmdCancel_->setEnabled(true);
    show();
    raise();
}

void CopyProgressDialog::ShowFile(const QString& path) {
    // Long paths keep their start and their end, the file's name.
    lblFile_->setText(lblFile_->fontMetrics().elidedText(path, Qt::ElideMiddle, lblFile_->width()));
    lblFile_->setToolTip(path);
}

void CopyProgressDialog::RequestCancel() {
    if (cmdCancel_->isEnabled()) {
        cmdCancel_->setEnabled(false);
        emit CancelRequested();
    }
}

void CopyProgressDialog::reject() {
    RequestCancel();
}

void CopyProgressDialog::closeEvent(QCloseEvent* event) {
    if (isVisible()) {
        RequestCancel();
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace kartotex
