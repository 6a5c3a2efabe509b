/*
 * Writes the date in the default locale's short form, which is Czech while CzechLanguage lives,
 * and the time in the fixed 24-hour form.
 */
#include "platform/ScanMoment.h"

#include <QDateTime>
#include <QLocale>

namespace kartotex {

ScanMoment CurrentScanMoment() {
    const QDateTime now = QDateTime::currentDateTime();
    return {QLocale().toString(now.date(), QLocale::ShortFormat).toStdString(),
            now.time().toString(QStringLiteral("hh:mm:ss")).toStdString()};
}

} // namespace kartotex
