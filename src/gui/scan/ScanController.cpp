#include "gui/scan/ScanController.h"

#include "core/scan/ScanMoment.h"
#include "gui/shared/AppContext.h"
#include "gui/app/Form1.h"
#include "gui/shared/Form8.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/scan/Form3.h"
#include "gui/store/CatalogueController.h"
#include "platform/Volumes.h"

#include <QComboBox>
#include <QEventLoop>
#include <QThread>

#include <chrono>
#include <memory>

namespace kartotex {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kShowInterval = std::chrono::milliseconds(100);

// Lets a worker tell the interface thread something at most every ~100 ms; the first and the
// forced reports always go.
class ReportPacer final {
  public:
    bool Due(bool forced = false) {
        const Clock::time_point now = Clock::now();
        if (!forced && started_ && now - last_ < kShowInterval) {
            return false;
        }
        started_ = true;
        last_ = now;
        return true;
    }

  private:
    bool started_ = false;
    Clock::time_point last_;
};

} // namespace

ScanController::ScanController(AppContext& context, Form1& window, QComboBox* cmbCdList,
                               const FileTypeTable& fileTypes)
    : QObject(&window), context_(context), window_(window), cmbCdList_(cmbCdList),
      fileTypes_(fileTypes) {}

ScanController::~ScanController() = default;

void ScanController::RunScan(const ScanRequest& request) {
    if (!WaitUntilReady(request)) {
        ScanAborted_ = true;
        window_.ShowStatus(QString::fromUtf8(kPlaceNotReadyStatus));
        return;
    }
    ScanResult result = WalkOnWorker(request);
    if (result.outcome == ScanOutcome::Cancelled) {
        ScanAborted_ = true;
        window_.ShowStatus(QString::fromUtf8(kScanCancelledStatus));
        return;
    }
    ShowNewRecord(std::move(result.record));
}

bool ScanController::WaitUntilReady(const ScanRequest& request) {
    const auto ready = [&request] {
        return IsPlaceReady(request.place.toStdString()) &&
               (request.volumeRoot.isEmpty() || IsStillMounted(request.volumeRoot));
    };
    while (!ready()) {
        const QMessageBox::StandardButton answer = context_.prompt.Message(
            &window_, {QString::fromUtf8(kPlaceNotReadyMessage), QStringLiteral("Chyba"),
                       QMessageBox::Warning, QMessageBox::Retry | QMessageBox::Cancel});
        if (answer != QMessageBox::Retry) {
            return false;
        }
    }
    return true;
}

ScanResult ScanController::WalkOnWorker(const ScanRequest& request) {
    if (Form3_ == nullptr) {
        Form3_ = new Form3(&window_);
        connect(Form3_, &Form3::CancelRequested, this, [this] { cancel_ = true; });
    }
    cancel_ = false;
    Form3_->Begin();
    emit ScanStarted();

    const std::string place = request.place.toStdString();
    const ScanMoment moment = CurrentScanMoment();
    Form3* busy = Form3_;
    Form8* progress = &window_.Progress();
    bool pruningShown = false;

    // Reports from the worker reach the windows as queued calls, in the order they were made.
    ReportPacer folderPacer;
    const FolderCallback onFolder = [&folderPacer, busy](std::string_view path) {
        if (folderPacer.Due()) {
            QMetaObject::invokeMethod(
                busy,
                [busy, text = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()))] {
                    busy->ShowFolder(text);
                },
                Qt::QueuedConnection);
        }
    };
    ReportPacer prunePacer;
    bool pruningBegun = false; // the worker's own view
    const PruneProgressCallback onPruneProgress = [&, progress](double percent) {
        if (!pruningBegun) {
            pruningBegun = true;
            prunePacer.Due(); // the first report: later ones are paced from here
            QMetaObject::invokeMethod(
                progress,
                [progress, &pruningShown] {
                    pruningShown = true;
                    progress->Begin(QString::fromUtf8(kPruningText));
                },
                Qt::QueuedConnection);
        } else if (prunePacer.Due(percent >= 100)) {
            QMetaObject::invokeMethod(
                progress, [progress, percent] { progress->SetProgress(static_cast<int>(percent)); },
                Qt::QueuedConnection);
        }
    };

    ScanResult result;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        result = RunScanCore(place, request.options, fileTypes_, moment.date, moment.time, &cancel_,
                             onFolder, onPruneProgress);
    }));
    QEventLoop waiting;
    connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    waiting.exec();
    worker->wait();

    if (pruningShown) {
        progress->End();
    }
    Form3_->hide();
    return result;
}

void ScanController::HideBusyWindow() {
    if (Form3_ != nullptr) {
        Form3_->hide();
    }
}

void ScanController::ShowNewRecord(Record&& record) {
    RecordBrowser& browser = window_.Browser();
    browser.BeginRebuild();
    window_.CurrentRecord() = std::move(record);
    browser.EndRebuild();
    {
        const QSignalBlocker quiet(cmbCdList_);
        cmbCdList_->setCurrentIndex(-1);
    }
    window_.Catalogue().ForgetCurrentCd();
    window_.ShowSummary(RecordSummary(window_.CurrentRecord()));
    window_.ShowStatus(QString::fromUtf8(kScanCompletedStatus));
    browser.ShowFolderRoot();
}

} // namespace kartotex
