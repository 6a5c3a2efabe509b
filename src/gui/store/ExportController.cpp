/*
 * Writes the record in memory into a file on the export action: the file chooser offers the three
 * formats, the format is settled from the chosen file and filter, and the output file is checked
 * before anything is written. The write runs on a worker under the progress window, with the
 * stored entry fetched through storedRecord_ for the record's name and the details kept of its
 * items. Failures of the check, the worker or the write are each shown and end the command; only
 * success reports a status.
 */
#include "gui/store/ExportController.h"

#include "core/app/ExportOutput.h"
#include "core/app/ItemDetails.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/Form8.h"
#include "gui/shared/OutcomeMessage.h"
#include "platform/LocalPath.h"
#include "platform/SettingsStore.h"

#include <QAction>

#include <algorithm>
#include <array>

namespace kartotex {
namespace {

// filter is the text the chooser shows; extension is appended to the suggested file name.
struct OfferedFormat {
    ExportFormat format;
    const char* filter;
    const char* extension;
};

// In the order the file chooser offers them; the first is chosen at first.
constexpr std::array<OfferedFormat, 3> kFormats = {{
    {ExportFormat::Csv, "Tabulka CSV (*.csv)", ".csv"},
    {ExportFormat::Html, "Webová stránka HTML (*.html)", ".html"},
    {ExportFormat::Json, "Řádky JSON (*.json)", ".json"},
}};

} // namespace

ExportController::ExportController(AppContext& context, const Record& record,
                                   std::function<CdEntry()> storedRecord, QAction* command,
                                   Form8& progress, QWidget* window)
    : QObject(window), context_(context), record_(record), storedRecord_(std::move(storedRecord)),
      progress_(progress), window_(window) {
    connect(command, &QAction::triggered, this, &ExportController::ExportCommand);
}

void ExportController::ExportCommand() {
    // An empty tree ends the command silently.
    if (record_.tree.NodeCount() == 0) {
        return;
    }
    const CdEntry stored = storedRecord_();
    const QString name = QString::fromStdString(stored.name);
    // A record's name may hold what a file name cannot.
    QString fileName = name.isEmpty() ? QStringLiteral("záznam") : name;
    // e.g. a record named "Fotky 2/3" is offered as "Fotky 2-3.csv".
    fileName.replace(QLatin1Char('/'), QLatin1Char('-'));
    SaveFileRequest request{QStringLiteral("Exportovat záznam"),
                            fileName + QString::fromLatin1(kFormats[0].extension),
                            {}};
    for (const OfferedFormat& offered : kFormats) {
        request.filters << QString::fromUtf8(offered.filter);
    }
    const SaveFileAnswer answer = context_.prompt.ChooseSaveFile(window_, request);
    if (answer.path.isEmpty()) {
        return;
    }
    // The filter index is clamped into 0..2, so -1 picks CSV and 5 picks JSON; ExportFormatForFile
    // then weighs it against the file's own name.
    const ExportFormat chosenKind = kFormats[static_cast<std::size_t>(std::clamp<qsizetype>(
                                                 answer.filter, 0, kFormats.size() - 1))]
                                        .format;
    const ExportFormat format = ExportFormatForFile(LocalBytes(answer.path), chosenKind);
    const KeptFiles kept{context_.Files(), SettingsFolder()};
    const std::filesystem::path file = LocalPath(answer.path);
    // Checked before the progress window opens, so a refused file shows only its message.
    if (const Outcome allowed = CheckExportOutput(kept, file); !allowed.ok) {
        ShowOutcome(context_.prompt, window_, allowed);
        return;
    }

    progress_.Begin(QStringLiteral("Exportuji záznam..."), false);
    Outcome written;
    // Taken on this thread; empty for a scan not stored.
    const std::string recordName = name.toStdString();
    const Outcome ran = RunInBackground([&] {
        written =
            ExportRecordIntoFile(kept, record_, recordName, format, file,
                                 StoredDetailsOfRecord(kept.home.catalogue, stored, record_.items));
    });
    progress_.End();
    // written is read only when the worker itself ran.
    if (!ran.ok) {
        ShowOutcome(context_.prompt, window_, ran);
        return;
    }
    if (!written.ok) {
        ShowOutcome(context_.prompt, window_, written);
        return;
    }
    emit StatusChanged(QStringLiteral("Záznam byl exportován do souboru ") + answer.path);
}

} // namespace kartotex
