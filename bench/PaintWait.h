#pragma once
// Waiting in the benchmarks of the windows until what they timed is on the screen.

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace kartotex {

// Runs the event loop until `widget` has been painted once; false when that takes longer than
// any load should.
inline bool WaitForPaint(QWidget* widget) {
    class PaintWatch final : public QObject {
      public:
        explicit PaintWatch(QEventLoop& loop) : loop_(loop) {}
        bool painted = false;

      protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && !painted) {
                painted = true;
                // Quits once this paint has been done, not before it.
                QMetaObject::invokeMethod(&loop_, &QEventLoop::quit, Qt::QueuedConnection);
            }
            return QObject::eventFilter(watched, event);
        }

      private:
        QEventLoop& loop_;
    };
    QEventLoop loop;
    PaintWatch watch(loop);
    widget->installEventFilter(&watch);
    QTimer::singleShot(std::chrono::minutes(10), &loop, &QEventLoop::quit);
    loop.exec();
    widget->removeEventFilter(&watch);
    return watch.painted;
}

} // namespace kartotex
