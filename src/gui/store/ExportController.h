#pragma once
// "Exportovat..." of the record menu: the record in memory written into a file the user chooses,
// as a table for a spreadsheet (CSV), one web page (HTML) or JSON lines, on a worker thread
// under the progress window.

#include "core/store/CdList.h"
#include "core/store/Record.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace kartotex {

struct AppContext;
class Form8;

class ExportController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportController)

  public:
    // `storedRecord` is the list's entry of the record in memory when asked (its name empty for a
    // scan not stored yet), for its name and the details kept of its items.
    ExportController(AppContext& context, const Record& record,
                     std::function<CdEntry()> storedRecord, QAction* command, Form8& progress,
                     QWidget* window);

    void ExportCommand();

  signals:
    void StatusChanged(const QString& text);

  private:
    AppContext& context_;
    const Record& record_;
    std::function<CdEntry()> storedRecord_;
    Form8& progress_;
    QWidget* window_;
};

} // namespace kartotex
