/*
 * Looks for a shipped file in the installed folder beside the executable, then in the source
 * resources. It returns the first regular file found as an absolute path, or else the installed
 * path unchanged.
 */
#include "platform/ProgramFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kartotex {

QString ProgramFilePath(const QString& name) {
    const QString installed = QCoreApplication::applicationDirPath() +
                              QStringLiteral("/" KARTOTEX_INSTALLED_FILES "/") + name;
    for (const QString& candidate :
         {installed, QStringLiteral(KARTOTEX_SOURCE_RESOURCES "/") + name}) {
        if (QFileInfo(candidate).isFile()) {
            return QFileInfo(candidate).absoluteFilePath();
        }
    }
    return installed;
}

} // namespace kartotex
