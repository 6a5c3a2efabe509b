#pragma once
// The find window "Najít": the text and the options of a search in the record shown or in all
// stored records. Hidden after a search, it keeps what was entered; closed with "&Zrušit" (or
// Escape, or its frame), it is gone, and the next use starts from the initial values.

#include "core/search/FindQuery.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace kartotex {

class SettingsStore;

// What the window asks to search for; the initial values are those of a window just opened.
struct FindSettings {
    FindQuery query;
    bool allRecords = false;
    bool resultsInList = false; // all records: hits in a list rather than one message each
};

class Form6 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form6)

  public:
    // The list switch is remembered in `settings`.
    Form6(SettingsStore& settings, QWidget* parent = nullptr);

    FindSettings Settings() const;
    // Shows the window centred on the screen, without blocking the main window.
    void ShowFinder();

  signals:
    // "&Vyhledat".
    void SearchRequested();
    // The window was closed; what it held is discarded.
    void Discarded();

  public slots:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowPage(int tab);

    QTabBar* TabStrip1_;
    QWidget* Pic1_;
    QWidget* Pic2_;
    QStackedWidget* pages_ = nullptr;
    QLineEdit* Text1_;
    QCheckBox* Check1_;
    QLineEdit* txtSearchMp3_;
    QRadioButton* optVse_;
    QRadioButton* optTitul_;
    QRadioButton* optInterpret_;
    QRadioButton* optAlbum_;
    QRadioButton* optComment_;
    QCheckBox* chkCele_;
    QCheckBox* chkAll_;
    QCheckBox* chkList_;
    QPushButton* Command1_;
    QPushButton* Command2_;
};

} // namespace kartotex
