#pragma once
// What the benchmarks of the windows share: the main window's context over a given data home,
// and running on the offscreen platform unless another one is asked for.

#include "gui/shared/AppContext.h"
#include "gui/shared/QtPrompt.h"
#include "platform/DataHome.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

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

inline int RunOffscreen(int argc, char** argv, int (*run)(int, char**)) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return run(argc, argv);
}

} // namespace kartotex
