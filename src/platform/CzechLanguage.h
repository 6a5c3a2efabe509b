#pragma once
// The program speaks Czech whatever the process's locale: while an object of this class lives,
// Qt's own texts (standard buttons, file dialogs) are Czech, and so are the dates and numbers
// that Qt's widgets write.

#include <QLocale>
#include <QTranslator>

namespace kartotex {

// Texts of Qt's file dialog that the Czech catalogue of Debian's Qt does not hold.
class MissingQtTexts final : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};

class CzechLanguage final {
    Q_DISABLE_COPY_MOVE(CzechLanguage)

  public:
    // Needs the application object.
    CzechLanguage();
    ~CzechLanguage();

  private:
    QLocale previousLocale_;
    MissingQtTexts missingTexts_;
    QTranslator qtTranslations_;
    bool installed_ = false;
};

// Qt reads the system's locale once, while the application object is made, and its file dialog
// writes dates with it: called before that, the dates are Czech. Every other category keeps
// what the user chose (a choice made with LC_ALL is passed on category by category).
void ChooseCzechDates();

} // namespace kartotex
