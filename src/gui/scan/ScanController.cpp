/*
 * Runs one scan from the main window. RunScan asks until the place is ready, WalkOnWorker walks it
 * on a worker thread under the busy window while PruneProgress shows the pruning, and
 * ShowNewRecord puts the result in place of the loaded record and hands it to the saver. A refused
 * prompt or a cancelled or failed walk sets scanAborted_ and returns before ShowNewRecord, so the
 * loaded record stays. The save, when the request asks for it, runs only after the saver has
 * received the new record.
 */
#include "gui/scan/ScanController.h"

#include "core/app/Messages.h"
#include "core/scan/ScanMoment.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/scan/ContentReportWindow.h"
#include "gui/scan/Form3.h"
#include "gui/scan/PruneProgress.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/OutcomeMessage.h"
#include "gui/store/CatalogueController.h"
#include "gui/store/SaveController.h"
#include "platform/LocalPath.h"
#include "platform/Volumes.h"

#include <QComboBox>

namespace kartotex {

ScanController::ScanController(AppContext& context, const FileTypeTable& fileTypes,
                               RecordBrowser& browser, CatalogueController& catalogue,
                               SaveController& saver, QComboBox* cmbCdList, Form8& progress,
                               QWidget* window)
    : QObject(window), context_(context), fileTypes_(fileTypes), browser_(browser),
      catalogue_(catalogue), saver_(saver), cmbCdList_(cmbCdList), progress_(progress),
      window_(window), busyWalk_(window) {}

ScanController::~ScanController() = default;

void ScanController::RunScan(const ScanRequest& request) {
    if (!WaitUntilReady(request)) {
        // RunScan never clears the flag, so it stays set until the caller calls ClearScanAborted.
        scanAborted_ = true;
        emit StatusChanged(QString::fromUtf8(messages::kStatusPlaceNotReady));
        return;
    }
    ScanResult result = WalkOnWorker(request);
    if (result.outcome == ScanOutcome::Cancelled) {
        scanAborted_ = true;
        emit StatusChanged(QString::fromUtf8(messages::kStatusScanCancelled));
        return;
    }
    // result is moved from here on; the request still supplies the name and the save flag.
    ShowNewRecord(std::move(result), request);
    if (request.saveAfterScan) {
        // Runs after ShowNewRecord has handed the new record to saver_ through RecordScanned.
        saver_.SaveCd(true);
    }
}

bool ScanController::WaitUntilReady(const ScanRequest& request) {
    // Ready when IsPlaceReady accepts the place and, for a volume scan, the volume is still
    // mounted. A folder scan has an empty volumeRoot and skips the mount test.
    const auto ready = [&request] {
        return IsPlaceReady(LocalPath(request.place).string()) &&
               (request.volumeRoot.isEmpty() || IsStillMounted(request.volumeRoot));
    };
    // The loop has no limit: it ends with a ready place, or with any answer other than Retry,
    // closing the prompt included.
    while (!ready()) {
        const QMessageBox::StandardButton answer = context_.prompt.Message(
            window_, {QString::fromUtf8(messages::kPlaceNotReady), QStringLiteral("Chyba"),
                      QMessageBox::Warning, QMessageBox::Retry | QMessageBox::Cancel});
        if (answer != QMessageBox::Retry) {
            return false;
        }
    }
    return true;
}

ScanResult ScanController::WalkOnWorker(const ScanRequest& request) {
    // Begin shows the busy window before the worker starts, and End follows on every path once the
    // worker has returned.
    const FolderCallback onFolder = busyWalk_.Begin();
    emit ScanStarted();

    const std::string place = LocalPath(request.place).string();
    const ScanMoment moment = CurrentScanMoment();
    // Lives in this frame and its reporter captures it. RunInBackground has returned before result
    // is read below, so the reporter stays valid for every call the worker makes.
    PruneProgress pruning(progress_);
    const PruneProgressCallback onPruneProgress = pruning.Reporter();

    ScanResult result;
    const FileTypeTable fileTypes = fileTypes_; // the worker reads its own copy
    // Everything captured by reference lives in this frame. The worker writes result, and the
    // interface thread reads it only after RunInBackground returns.
    const Outcome ran = RunInBackground([&] {
        result = RunScanCore(place, request.options, fileTypes, moment, busyWalk_.cancelFlag(),
                             onFolder, onPruneProgress, busyWalk_.Reading());
    });

    // The pruning window ends first, then the busy window. This End also covers a pruning that
    // stopped before its last report.
    pruning.End();
    busyWalk_.End();
    if (!ran.ok) {
        // Told, then taken as a cancelled walk: the record shown before stays.
        ShowOutcome(context_.prompt, window_, ran);
        ScanResult cancelled;
        cancelled.outcome = ScanOutcome::Cancelled;
        return cancelled;
    }
    return result;
}

void ScanController::ShowNewRecord(ScanResult&& result, const ScanRequest& request) {
    // Taken before the record is moved into the browser below.
    const QString summary = RecordSummary(result.record);
    browser_.ReplaceRecord(std::move(result.record), result.medium);
    {
        // Blocked so that clearing the selection emits no index-change signal to the list's
        // listeners.
        const QSignalBlocker quiet(cmbCdList_);
        cmbCdList_->setCurrentIndex(-1);
    }
    // The shown record is no longer the catalogue's current CD. UpdateController enables its
    // command only while a current CD is named.
    catalogue_.ForgetCurrentCd();
    // The record's name is options.name. The saver also gets the medium and the options as extras,
    // and the fingerprints and details the walk read.
    saver_.RecordScanned({QString::fromStdString(request.options.name), request.saveAfterScan},
                         RecordExtras{std::move(result.medium), request.options},
                         std::move(result.fingerprints), std::move(result.details));
    emit SummaryChanged(summary);
    const QString status = QString::fromStdString(messages::ScanCompleted(
        result.changedNames, result.unreadableFolders, result.unreadableArchives,
        result.unreadableTags, result.unreadableDetails, result.unfingerprinted.size()));
    emit StatusChanged(status);
    // The status line tells how many; the files are listed once the scan is over.
    if (!result.unfingerprinted.empty()) {
        // Modal: RunScan, and with it the save, waits until the report is closed.
        ContentReportWindow report(QStringLiteral("Otisky obsahu souborů"), status,
                                   NotFingerprintedLines(result.unfingerprinted), window_);
        report.exec();
    }
}

} // namespace kartotex
