#include "gui/shared/Form8.h"

#include "gui/shared/LargeText.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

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
    StandAboveTopWindow();
    show();
    raise();
    repaint();
}

void Form8::StandAboveTopWindow() {
    // A window manager keeps a window above the one it is transient for; a modal window that is
    // up (the scan's busy window) would otherwise be free to cover this one.
    QWidget* top = QApplication::activeModalWidget();
    if (top == nullptr || top == this) {
        top = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    }
    winId(); // creates the window handle the transient parent is set on
    windowHandle()->setTransientParent(top != nullptr ? top->windowHandle() : nullptr);
}

void Form8::SetAside(const std::function<void()>& ask) {
    if (!isVisible()) {
        ask();
        return;
    }
    hide();
    ask();
    StandAboveTopWindow();
    show();
    raise();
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
    hide(); // FocusReturn gives the keyboard back to the window that had it
}

} // namespace kartotex
