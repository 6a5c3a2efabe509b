#include "gui/scan/Form3.h"

#include "gui/shared/BackgroundWork.h"

namespace kartotex {

Form3::Form3(QWidget* parent)
    : BusyDialog({QStringLiteral("Form3"), QStringLiteral("Label1"), QStringLiteral("Label2")},
                 QStringLiteral("Scanuji data"), parent) {}

FolderCallback ShowWalkedFolders(Form3* busy, ReportPacer& pacer) {
    return [&pacer, busy](std::string_view path) {
        if (pacer.Due()) {
            PostTo(busy, [busy, text = QString::fromUtf8(path.data(),
                                                         static_cast<qsizetype>(path.size()))] {
                busy->ShowPath(text);
            });
        }
    };
}

} // namespace kartotex
