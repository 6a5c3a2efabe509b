/*
 * Picks the data home by three tries in order. WithSlash gives each result exactly one trailing
 * slash; for example, "--home ." run from /tmp gives "/tmp/".
 */
#include "platform/DataHome.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kartotex {
namespace {

QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

} // namespace

QString ResolveDataHome(const QString& homeArgument, const QString& executableFolder) {
    if (!homeArgument.isEmpty()) {
        // A relative argument is resolved against the working folder.
        return WithSlash(QDir(homeArgument).absolutePath());
    }
    // An empty executable folder skips the portable check.
    if (!executableFolder.isEmpty() &&
        QFileInfo(executableFolder + QStringLiteral("/data")).isDir()) {
        return WithSlash(executableFolder);
    }
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/kartotex"));
}

} // namespace kartotex
