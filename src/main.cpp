// Starts the main window, or runs a command from the terminal without a window.

#include "cli/CommandLine.h"
#include "gui/app/Application.h"
#include "gui/app/Form1.h"
#include "gui/info/HelpCommands.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/QtPrompt.h"
#include "platform/CzechLanguage.h"
#include "platform/DataHome.h"
#include "platform/LocalPath.h"
#include "platform/MountInfoWatch.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <QTextStream>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    // A file size limit then fails the write, and the save undoes itself, instead of a kill.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(kartotex::LocalText(argv[i]));
    }
    const kartotex::ParsedArguments parsed = kartotex::ParseArguments(arguments);
    if (parsed.usageError || !parsed.command.isEmpty()) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return kartotex::RunCommand(parsed, QCoreApplication::applicationDirPath(),
                                    QStringLiteral(KARTOTEX_VERSION), out, err);
    }

    kartotex::ChooseCzechDates();
    // The prompt outlives the application, which tells out of memory through it.
    kartotex::QtPrompt prompt;
    kartotex::Application app(argc, argv);
    app.TellFailuresThrough(&prompt);
    QApplication::setApplicationName(QStringLiteral("Kartotex"));
    QApplication::setApplicationVersion(QStringLiteral(KARTOTEX_VERSION));
    const kartotex::CzechLanguage czech;

    kartotex::IniSettingsStore settings;
    kartotex::AppContext context{
        prompt, settings,
        kartotex::ResolveDataHome(parsed.home, QCoreApplication::applicationDirPath()),
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()};
    kartotex::MountInfoWatch volumeWatch;
    context.volumeWatch = &volumeWatch;
    kartotex::Form1 window(context);
    if (!window.Start()) {
        return 1;
    }
    window.ShowAsConfigured();
    window.Help().ShowStartupTip();
    return QApplication::exec();
}
