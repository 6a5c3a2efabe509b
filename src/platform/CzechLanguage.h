#pragma once
// The program speaks Czech whatever the process's locale: while an object of this class lives,
// Qt's own texts (standard buttons, file dialogs) are Czech, and so are the dates and numbers
// that Qt's widgets write.

#include <QLocale>
#include <QTranslator>

namespace kartotex {

class CzechLanguage final {
    Q_DISABLE_COPY_MOVE(CzechLanguage)

  public:
    // Needs the application object.
    CzechLanguage();
    ~CzechLanguage();

  private:
    QLocale previousLocale_;
    QTranslator qtTranslations_;
    bool installed_ = false;
};

} // namespace kartotex
