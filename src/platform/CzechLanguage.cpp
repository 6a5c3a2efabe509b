/*
 * Sets up the Czech language for Qt. MissingQtTexts answers only four file-icon texts and returns
 * an empty text for everything else, which lets Qt ask the next translator. CzechLanguage makes
 * Czech the default locale and installs both translators. It keeps the earlier default locale and,
 * on destruction, removes what it installed and restores that locale. ChooseCzechDates works on
 * the environment alone and must run before the application object exists.
 */
#include "platform/CzechLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <utility>

namespace kartotex {

QString MissingQtTexts::translate(const char* context, const char* sourceText,
                                  const char* /*disambiguation*/, int /*n*/) const {
    // An empty result means "not translated here", so Qt falls through to the other translators.
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) {
        return {};
    }
    // Source texts are matched by content with qstrcmp, not by pointer.
    static constexpr std::pair<const char*, const char*> kTexts[] = {{"Drive", "Jednotka"},
                                                                     {"Folder", "Složka"},
                                                                     {"Shortcut", "Zástupce"},
                                                                     {"Unknown", "Neznámý"}};
    for (const auto& [english, czech] : kTexts) {
        if (qstrcmp(sourceText, english) == 0) {
            return QString::fromUtf8(czech);
        }
    }
    return {};
}

CzechLanguage::CzechLanguage() {
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    QLocale::setDefault(czech);
    // The translator installed last is asked first: the catalogue before the few texts it lacks.
    QCoreApplication::installTranslator(&missingTexts_);
    // Without Debian's qt6-translations-l10n Qt's own texts stay English; nothing else changes.
    installed_ = qtTranslations_.load(czech, QStringLiteral("qtbase"), QStringLiteral("_"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                 QCoreApplication::installTranslator(&qtTranslations_);
}

CzechLanguage::~CzechLanguage() {
    // The catalogue is removed only if it loaded and was installed; missingTexts_ is always
    // installed.
    if (installed_) {
        QCoreApplication::removeTranslator(&qtTranslations_);
    }
    QCoreApplication::removeTranslator(&missingTexts_);
    // previousLocale_ was default-constructed before the constructor body ran, so it holds the
    // default locale from before Czech was set.
    QLocale::setDefault(previousLocale_);
}

void ChooseCzechDates() {
    const QByteArray all = qgetenv("LC_ALL");
    // LC_ALL overrides every category, so LC_TIME alone would be ignored while it is set. Its
    // value is copied to each other category, and then it is unset.
    if (!all.isEmpty()) {
        for (const char* category :
             {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES", "LC_PAPER",
              "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"}) {
            qputenv(category, all);
        }
        qunsetenv("LC_ALL");
    }
    // Set unconditionally, replacing any LC_TIME the user had.
    qputenv("LC_TIME", "cs_CZ.UTF-8");
}

} // namespace kartotex
