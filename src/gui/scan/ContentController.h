#pragma once
// The commands that read the contents of files: "Spočítat otisky..." and "Ověřit médium..." of
// the record menu, for the stored record shown and the folder its medium is mounted at, and
// "Porovnat záznamy..." of the tools menu, for two records or folders. Each reads on a worker
// under the busy window, whose Cancel stops it, and shows what it found in a report window.

#include "core/store/Record.h"
#include "gui/scan/Form3.h"
#include "gui/scan/MediumReading.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QAction;
class QWidget;

namespace kartotex {

struct AppContext;
class CatalogueController;

struct ContentCommands {
    QAction* fingerprint;
    QAction* verify;
    QAction* compare;
};

class ContentController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentController)

  public:
    ContentController(AppContext& context, const Record& record, CatalogueController& catalogue,
                      ContentCommands commands, QWidget* window);

    void FingerprintCommand();
    void VerifyCommand();
    void CompareCommand();

  signals:
    void StatusChanged(const QString& text);

  private:
    // The folder the record's medium is read from, asked for; empty when the user gave up.
    QString ChooseMediumFolder(const QString& prompt);
    // Reads the stored record's medium at a folder the user chooses, on a worker under the busy
    // window; none when the user gave up or the reading failed, which is told.
    template <typename Result>
    std::optional<Result> ReadMedium(const QString& prompt, MediumReading<Result> read);
    // A record's name or a folder, asked for; empty when the user gave up.
    QString AskSide(const QString& prompt, const QString& suggested);
    void ShowReport(const QString& title, const QString& verdict, const QStringList& lines);
    // Only a record read from the catalogue has a medium to read.
    void EnableCommands();

    AppContext& context_;
    const Record& record_;
    CatalogueController& catalogue_;
    ContentCommands commands_;
    QWidget* window_;
    BusyWalk busyWalk_;
};

} // namespace kartotex
