/*
 * Formats the window title from the first two numbers of a dotted version, and a missing number
 * reads as 0.
 */
#include "gui/app/MainWindowTitle.h"

#include <QVersionNumber>

namespace kartotex {

QString MainWindowTitle(const QString& buildVersion) {
    const QVersionNumber version = QVersionNumber::fromString(buildVersion);
    return QStringLiteral("Kartotex v%1.%2")
        .arg(version.majorVersion())
        .arg(version.minorVersion());
}

} // namespace kartotex
