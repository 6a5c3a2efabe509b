/*
 * Form3 is a BusyDialog with its object names and caption. BusyWalk makes it over window_ on first
 * use and hands the worker callbacks that post text to it through PostTo. A post happens only when
 * the shared pacer says it is due, not for each folder. Cancel sets the atomic flag that the
 * worker reads. Begin must come before Reading, because Reading captures the dialog as it is then.
 */
#include "gui/scan/Form3.h"

#include "core/app/Messages.h"

namespace kartotex {

Form3::Form3(QWidget* parent)
    : BusyDialog({QStringLiteral("Form3"), QStringLiteral("Label1"), QStringLiteral("Label2")},
                 QStringLiteral("Scanuji data"), parent) {}

BusyWalk::~BusyWalk() {
    delete form3_.data(); // its Cancel must not reach a flag gone with this
}

FolderCallback BusyWalk::Begin() {
    // A QPointer goes null if the parent window deletes the dialog, and a new one is then made.
    if (form3_ == nullptr) {
        form3_ = new Form3(window_);
        QObject::connect(form3_, &Form3::CancelRequested, form3_, [this] { cancel_ = true; });
    }
    // The flag and the pacer are reset for each walk, so an earlier cancel cannot stop this one.
    cancel_ = false;
    pacer_ = ReportPacer();
    form3_->Begin();
    return [this, busy = form3_.data()](std::string_view path) {
        if (pacer_.Due()) {
            // The view is copied into a QString on the worker while it is still valid, before the
            // text is posted.
            PostTo(busy, [busy, text = QString::fromUtf8(path.data(),
                                                         static_cast<qsizetype>(path.size()))] {
                busy->ShowPath(text);
            });
        }
    };
}

std::function<void(const FingerprintProgress&)> BusyWalk::Reading() {
    return [this, busy = form3_.data()](const FingerprintProgress& progress) {
        if (pacer_.Due()) {
            PostTo(busy, [busy, text = QString::fromStdString(
                                    messages::FingerprintProgressText(progress))] {
                busy->ShowPath(QStringLiteral("Čtu obsah souborů: ") + text);
            });
        }
    };
}

void BusyWalk::End() {
    form3_->hide();
}

} // namespace kartotex
