#include "gui/scan/Form3.h"

#include "gui/shared/LargeText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kartotex {
namespace {

constexpr int kFolderLabelWidth = 360;

} // namespace

Form3::Form3(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label2_(new QLabel(this)), cmdCancel_(new QPushButton(QStringLiteral("Zrušit"), this)) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Pracuji..."));
    setWindowModality(Qt::ApplicationModal);
    setCursor(Qt::WaitCursor);

    auto* Label1 = new QLabel(QStringLiteral("Scanuji data"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    ShowInLargeBold(Label1);

    Label2_->setObjectName(QStringLiteral("Label2"));
    Label2_->setAlignment(Qt::AlignCenter);
    Label2_->setFixedWidth(kFolderLabelWidth);

    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setCursor(Qt::ArrowCursor);
    cmdCancel_->setAutoDefault(false);
    connect(cmdCancel_, &QPushButton::clicked, this, &Form3::RequestCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

void Form3::Begin() {
    Label2_->clear();
    Label2_->setToolTip(QString());
    cmdCancel_->setEnabled(true);
    show();
    raise();
}

void Form3::ShowFolder(const QString& path) {
    // Long paths keep their start and their end, the folder being walked.
    Label2_->setText(Label2_->fontMetrics().elidedText(path, Qt::ElideMiddle, Label2_->width()));
    Label2_->setToolTip(path);
}

void Form3::RequestCancel() {
    if (cmdCancel_->isEnabled()) {
        cmdCancel_->setEnabled(false);
        emit CancelRequested();
    }
}

void Form3::reject() {
    RequestCancel();
}

void Form3::closeEvent(QCloseEvent* event) {
    if (isVisible()) {
        RequestCancel();
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace kartotex
