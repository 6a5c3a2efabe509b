#pragma once
// The quick search box over the main list: a small box, opened by typing in the list, whose text
// selects the first entry of the listed folder holding it. Enter or Escape closes it and leaves
// the selection where the search put it. It is made for one use and destroyed when it closes.

#include "core/search/IncrementalSearch.h"

#include <QDialog>

#include <string>

class QLineEdit;

namespace kartotex {

class RecordBrowser;

class Form4 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form4)

  public:
    // Opens the box over `window` with the character typed in the list, which it searches for
    // at once; the box blocks the other windows until it closes.
    static Form4* Open(RecordBrowser& browser, const QString& typed, QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    Form4(RecordBrowser& browser, QWidget* window);
    void SearchStep(const QString& text);
    void CloseToList();

    RecordBrowser& browser_;
    QLineEdit* txtSearchText_;
    IncrementalSearch search_;
};

} // namespace kartotex
