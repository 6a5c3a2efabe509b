#include "platform/CzechLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace kartotex {

CzechLanguage::CzechLanguage() {
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    QLocale::setDefault(czech);
    // Without Debian's qt6-translations-l10n Qt's own texts stay English; nothing else changes.
    installed_ = qtTranslations_.load(czech, QStringLiteral("qtbase"), QStringLiteral("_"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                 QCoreApplication::installTranslator(&qtTranslations_);
}

CzechLanguage::~CzechLanguage() {
    if (installed_) {
        QCoreApplication::removeTranslator(&qtTranslations_);
    }
    QLocale::setDefault(previousLocale_);
}

} // namespace kartotex
