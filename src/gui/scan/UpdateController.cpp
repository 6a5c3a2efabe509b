/*
 * Updates the catalogue's current CD from a medium. UpdateCommand asks for the folder and hands it
 * to UpdateFrom, which finds the scan choices and scans on a worker under the busy window.
 * UpdateFrom then shows UpdateSummaryWindow, saves in place once the summary is accepted and, with
 * the fingerprints choice, reads the missing fingerprints. Each step returns early on a refusal, a
 * cancel or a told failure, so nothing is stored before the summary is accepted. The command is
 * enabled only while a current CD is named and the shown record has nodes.
 */
#include "gui/scan/UpdateController.h"

#include "core/app/Messages.h"
#include "core/app/RecordFingerprints.h"
#include "core/app/RecordLoadSave.h"
#include "core/app/ScanFilters.h"
#include "core/browse/ItemPath.h"
#include "core/scan/ScanMoment.h"
#include "core/scan/Schemes.h"
#include "gui/scan/ContentReportWindow.h"
#include "gui/scan/Form3.h"
#include "gui/scan/MediumFolder.h"
#include "gui/scan/MediumReading.h"
#include "gui/scan/UpdateSummaryWindow.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/Form8.h"
#include "gui/shared/OutcomeMessage.h"
#include "gui/store/CatalogueController.h"
#include "platform/LocalPath.h"

#include <QAction>

namespace kartotex {
namespace {

const QString kTitle = QStringLiteral("Aktualizovat");

// The first filter of schemes.idx, which the new-record dialog also offers first.
QString FirstFilterName(const std::filesystem::path& schemesFile) {
    // With no names read, the prompt starts with an empty proposal.
    const SchemesRead read = ReadSchemes(schemesFile);
    const std::vector<std::string> names = SchemeNames(read.lines);
    return names.empty() ? QString() : QString::fromStdString(names.front());
}

} // namespace

UpdateController::UpdateController(AppContext& context, const Record& record,
                                   CatalogueController& catalogue, QAction* command,
                                   Form8& progress, QWidget* window)
    : QObject(window), context_(context), record_(record), catalogue_(catalogue), command_(command),
      progress_(progress), window_(window), busyWalk_(window) {
    connect(command_, &QAction::triggered, this, &UpdateController::UpdateCommand);
    connect(&catalogue_, &CatalogueController::CurrentCdChanged, this,
            &UpdateController::EnableCommand);
    // Runs once here, then on every change of the current CD. A change of the record alone does
    // not run it again.
    EnableCommand();
}

void UpdateController::EnableCommand() {
    command_->setEnabled(!catalogue_.CurrentCd().name.empty() && record_.tree.NodeCount() > 0);
}

void UpdateController::UpdateCommand() {
    if (catalogue_.CurrentCd().name.empty() || record_.tree.NodeCount() == 0) {
        return;
    }
    const std::optional<RecordExtras> extras =
        ReadExtrasOf(catalogue_.Paths(), catalogue_.CurrentCd());
    // MediumFolder proposes where the chooser starts. An empty answer, such as a cancelled
    // chooser, ends the command.
    const QString place = context_.prompt.ChooseFolderFrom(
        window_, QStringLiteral("Vyberte složku, ze které se záznam aktualizuje"),
        MediumFolder(record_, extras));
    if (!place.isEmpty()) {
        UpdateFrom(place);
    }
}

void UpdateController::UpdateFrom(const QString& place) {
    // Repeats the command's test, because UpdateFrom is also called directly for a medium just
    // mounted.
    if (catalogue_.CurrentCd().name.empty() || record_.tree.NodeCount() == 0) {
        return;
    }
    const std::optional<RecordExtras> extras =
        ReadExtrasOf(catalogue_.Paths(), catalogue_.CurrentCd());
    // No choices means the filter prompt was left empty or the named filter failed, which was
    // already told.
    const std::optional<ScanOptions> choices = ChoicesFor(extras);
    if (!choices) {
        return;
    }
    const std::optional<RecordUpdate> update = Scan(extras, place, *choices);
    if (!update) {
        return;
    }
    // Modal; only Uložit accepts, and any other way out leaves the stored record as it was.
    UpdateSummaryWindow summary(record_, *update, window_);
    if (summary.exec() != QDialog::Accepted) {
        return;
    }
    // The choices kept in the update's extras, not the ones passed in, decide whether fingerprints
    // are read, and only after Store succeeded.
    const std::optional<ScanOptions>& kept = update->extras.scanChoices;
    if (Store(*update) && kept && kept->fingerprints) {
        ReadMissingFingerprints(place);
    }
}

std::optional<ScanOptions> UpdateController::ChoicesFor(const std::optional<RecordExtras>& extras) {
    // Choices carried by the record or its extras win. The user is asked only when there are none,
    // and then the options have only the filter set.
    if (std::optional<ScanOptions> own = RecordScanChoices(record_, extras)) {
        return own;
    }
    const std::filesystem::path schemes = context_.Files().schemes;
    const QString name = context_.prompt.Input(
        window_,
        QStringLiteral("Záznam neuvádí, jak byl naskenován. Zadejte filtr, se kterým se má "
                       "aktualizovat:"),
        kTitle, FirstFilterName(schemes));
    if (name.isEmpty()) {
        return std::nullopt;
    }
    // A failed lookup in schemes.idx is told and ends the update.
    FilterChoice filter = FindScanFilter(schemes, name.toStdString());
    if (!filter.outcome.ok) {
        ShowOutcome(context_.prompt, window_, filter.outcome);
        return std::nullopt;
    }
    ScanOptions options;
    options.filter = std::move(filter.entries);
    return options;
}

std::optional<RecordUpdate> UpdateController::Scan(const std::optional<RecordExtras>& extras,
                                                   const QString& place,
                                                   const ScanOptions& choices) {
    // The first pass is unforced. When it reports anotherMedium, the update is dropped unless the
    // user answers Yes, and after a Yes it is scanned again with force.
    RecordUpdate update = ScanOnWorker(extras, place, choices, false);
    if (update.anotherMedium) {
        const QMessageBox::StandardButton answer = context_.prompt.Message(
            window_, {QString::fromStdString(messages::UpdateFromAnotherMediumQuestion(
                          update.placeUuid, extras ? extras->medium.uuid : std::string())),
                      kTitle, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No});
        if (answer != QMessageBox::Yes) {
            return std::nullopt;
        }
        update = ScanOnWorker(extras, place, choices, true);
    }
    // A failure after the busy window was cancelled counts as a cancel: it is told in the status
    // line, not as an error.
    if (!update.outcome.ok && busyWalk_.cancelled()) {
        emit StatusChanged(QString::fromUtf8(messages::kStatusScanCancelled));
        return std::nullopt;
    }
    if (!update.outcome.ok) {
        ShowOutcome(context_.prompt, window_, update.outcome);
        return std::nullopt;
    }
    return update;
}

RecordUpdate UpdateController::ScanOnWorker(const std::optional<RecordExtras>& extras,
                                            const QString& place, const ScanOptions& choices,
                                            bool force) {
    // Begin shows the busy window; End follows once the worker has returned, on every path.
    const FolderCallback onFolder = busyWalk_.Begin();
    emit ScanStarted();

    RecordUpdate update;
    // The name, path, moment and media sources are copied on the interface thread before the
    // worker starts.
    const std::string name = catalogue_.CurrentCd().name;
    const std::string placePath = LocalPath(place).string();
    const ScanMoment moment = CurrentScanMoment();
    const MediumSources sources = context_.mediumSources;
    const FileTypeTable noTypes; // the record shown after the save is loaded with its pictures
    // The worker only reads the record shown; the busy window keeps every edit away.
    const Outcome ran = RunInBackground([&] {
        update = UpdateFromMedium(record_, extras, name, placePath, choices, noTypes, moment, force,
                                  busyWalk_.cancelFlag(), onFolder, sources);
    });
    busyWalk_.End();
    // A failure of the worker run replaces whatever the worker wrote, so Scan sees only that
    // outcome.
    if (!ran.ok) {
        update = RecordUpdate{};
        update.outcome = ran;
    }
    return update;
}

bool UpdateController::Store(const RecordUpdate& update) {
    // The save runs on a worker while the progress window shows it. PacedProgress feeds the window
    // from the worker's reports.
    progress_.Begin(QStringLiteral("Ukládám..."));
    const std::string name = catalogue_.CurrentCd().name;
    Outcome saved;
    const ProgressCallback report = PacedProgress(progress_);
    const Outcome ran = RunInBackground([&] {
        saved = SaveRecordInPlace(catalogue_.Paths(), name, update.record.items, report,
                                  update.extras, update.itemEdits);
    });
    progress_.End();
    if (!ran.ok) {
        // A worker-run failure outranks the save's own outcome.
        saved = ran;
    }
    if (!saved.ok) {
        ShowOutcome(context_.prompt, window_, saved);
        return false;
    }
    // Reloads the CD list with the saved record named. When it cannot be loaded again, the current
    // CD name is empty, and ReadMissingFingerprints stops on that.
    catalogue_.LoadCdList(name);
    emit StatusChanged(QString::fromUtf8(messages::kStatusSaved));
    return true;
}

void UpdateController::ReadMissingFingerprints(const QString& place) {
    if (catalogue_.CurrentCd().name.empty()) {
        return; // the stored record could not be loaded again, which was told
    }
    // Reads from the place the update was scanned from, for the stored CD and the record shown. A
    // run that returns nothing ends it here, with nothing more reported.
    const std::optional<RecordFingerprinting> run = ReadMediumOnWorker<RecordFingerprinting>(
        StoredMedium{catalogue_.Paths(), catalogue_.CurrentCd(), record_,
                     LocalPath(place).string()},
        FingerprintRecord, busyWalk_, context_.prompt, window_);
    if (!run) {
        return;
    }
    const QString verdict = QString::fromStdString(messages::FingerprintSummary(
        run->taken, run->alreadyKnown, run->problems.size(), run->bytesRead));
    emit StatusChanged(verdict);
    // Lists the files left without a fingerprint; the status line already holds the counts.
    if (!run->problems.empty()) {
        ContentReportWindow report(QStringLiteral("Otisky obsahu souborů"), verdict,
                                   NotFingerprintedLines(run->problems), window_);
        report.exec();
    }
}

} // namespace kartotex
