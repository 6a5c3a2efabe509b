#include "gui/shared/Form8.h"

#include "gui/shared/LargeText.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kartotex {

Form8::Form8(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblText_(new QLabel(this)), pb_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Pracuji..."));
    // Modal, so no command starts while the work it shows runs behind a local event loop.
    setWindowModality(Qt::ApplicationModal);
    setCursor(Qt::WaitCursor);
    lblText_->setObjectName(QStringLiteral("lblText"));
    lblText_->setAlignment(Qt::AlignCenter);
    ShowInLargeBold(lblText_);
    pb_->setObjectName(QStringLiteral("pb"));
    pb_->setRange(0, 100);
    pb_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblText_);
    layout->addWidget(pb_);
    setFixedSize(sizeHint().expandedTo(QSize(320, 110)));
}

void Form8::Begin(const QString& text, bool showBar) {
    lblText_->setText(text);
    pb_->setValue(0);
    pb_->setVisible(showBar);
    show();
    raise();
    repaint();
}

void Form8::SetProgress(int percent) {
    const int value = std::clamp(percent, 0, 100);
    if (value == pb_->value()) {
        return;
    }
    pb_->setValue(value);
}

void Form8::End() {
    pb_->setVisible(true);
    hide();
}

} // namespace kartotex
