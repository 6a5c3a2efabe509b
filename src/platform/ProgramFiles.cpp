#include "platform/ProgramFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kartotex {

QString ProgramFilePath(const QString& dataHome, const QString& name) {
    const QString candidates[] = {
        dataHome + name,
        QCoreApplication::applicationDirPath() + QStringLiteral("/" KARTOTEX_INSTALLED_FILES "/") +
            name,
        QStringLiteral(KARTOTEX_SOURCE_RESOURCES "/") + name,
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile()) {
            return QFileInfo(candidate).absoluteFilePath();
        }
    }
    return dataHome + name;
}

} // namespace kartotex
