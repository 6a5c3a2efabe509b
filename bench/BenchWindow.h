#pragma once
// What the benchmarks of the windows share: the main window's context over a given data home,
// the window started and a record chosen in it, the clock and the stalls of the window's thread,
// and running on the offscreen platform
// unless another one is asked for.

#include "gui/app/Form1.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/QtPrompt.h"
#include "platform/DataHome.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace kartotex {

// Made after the application object, whose folder the data home may be found beside.
struct BenchWindowContext final {
    explicit BenchWindowContext(const QString& home)
        : context{prompt, settings, ResolveDataHome(home, QCoreApplication::applicationDirPath()),
                  QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()} {
        // The splash stays up for a fixed time whatever the record; the figures leave it aside.
        context.splashMilliseconds = 0;
    }

    QtPrompt prompt;
    IniSettingsStore settings;
    AppContext context;
};

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The longest the window's thread did not get to a timer ticking every `tick` while the watch
// lives, the gap still open included.
class StallWatch final {
  public:
    explicit StallWatch(std::chrono::milliseconds tick) {
        tick_.setInterval(tick);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, SecondsSince(last_));
            last_ = Clock::now();
        });
        last_ = Clock::now();
        tick_.start();
    }
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;
    double LongestSeconds() const { return std::max(longest_, SecondsSince(last_)); }

  private:
    QTimer tick_;
    Clock::time_point last_;
    double longest_ = 0;
};

// The main window started and shown as the settings have it; none, told on stderr in the name of
// `bench`, when it did not start.
inline std::unique_ptr<Form1> StartMainWindow(AppContext& context, const char* bench) {
    auto window = std::make_unique<Form1>(context);
    if (!window->Start()) {
        std::fprintf(stderr, "%s: the window did not start\n", bench);
        return nullptr;
    }
    window->ShowAsConfigured();
    return window;
}

// The record `name` chosen in the record chooser `cmbCdList` as the user picks it from the list;
// false, told, when the catalogue has no record of that name.
inline bool ChooseRecord(Form1& window, const QString& name, const char* bench) {
    auto* chooser = window.findChild<QComboBox*>(QStringLiteral("cmbCdList"));
    const int chosen = chooser->findText(name, Qt::MatchFixedString);
    if (chosen < 0) {
        std::fprintf(stderr, "%s: no record of that name\n", bench);
        return false;
    }
    chooser->setCurrentIndex(chosen);
    emit chooser->activated(chosen);
    return true;
}

inline int RunOffscreen(int argc, char** argv, int (*run)(int, char**)) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return run(argc, argv);
}

} // namespace kartotex
