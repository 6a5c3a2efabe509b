/*
 * Shows a frameless, modal splash box with the program icon, name, platform and build version for
 * a fixed time. ShowFor builds it on the stack, shows it and runs a local event loop until a
 * single-shot timer quits that loop. The splash is destroyed when ShowFor returns.
 */
#include "gui/app/frmSplash.h"

#include "gui/shared/CentreOnScreen.h"
#include "gui/shared/Pictures.h"

#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kartotex {

frmSplash::frmSplash(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setModal(true);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    auto* picture = new QLabel(frame);
    picture->setPixmap(ProgramIcon().pixmap(64, 64));
    picture->setAlignment(Qt::AlignCenter);
    // Each text label is centred and its font is scaled from the default point size, so a scale of
    // 2.4 turns a 10 pt font into 24 pt.
    const auto label = [frame](const char* name, const QString& text, double scale) {
        auto* item = new QLabel(text, frame);
        item->setObjectName(QString::fromLatin1(name));
        item->setAlignment(Qt::AlignCenter);
        QFont font = item->font();
        font.setPointSizeF(font.pointSizeF() * scale);
        item->setFont(font);
        return item;
    };
    auto* column = new QVBoxLayout(frame);
    column->addWidget(picture);
    column->addWidget(label("lblProductName", QStringLiteral("Kartotex"), 2.4));
    column->addWidget(label("lblCompanyProduct", QStringLiteral("Orbenta"), 1.2));
    column->addWidget(label("lblPlatform", QStringLiteral("Linux"), 1.0));
    column->addWidget(label("lblVersion", QStringLiteral("v" KARTOTEX_VERSION), 1.0));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // Fixed at 360 by 260 pixels, whatever size the labels would ask for.
    setFixedSize(360, 260);
    // In the middle of the screen: the main window it belongs to is not shown yet.
    CentreOnScreen(*this, screen());
}

void frmSplash::ShowFor(int milliseconds, QWidget* parent) {
    frmSplash splash(parent);
    splash.show();
    QEventLoop wait;
    QTimer Timer1;
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);
    QObject::connect(&Timer1, &QTimer::timeout, &wait, &QEventLoop::quit);
    Timer1.start(milliseconds);
    // User input events are not processed during the wait. The call returns once the timer fires
    // and quits the loop.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace kartotex
