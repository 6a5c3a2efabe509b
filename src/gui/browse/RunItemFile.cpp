#include "gui/browse/RunItemFile.h"

#include "core/app/Messages.h"
#include "core/browse/ItemPath.h"
#include "gui/shared/OpenWithDesktop.h"
#include "platform/LocalPath.h"

#include <QApplication>

namespace kartotex {

MessageRequest MediumPrompt(const QString& recordName) {
    return {QStringLiteral("Soubor nelze najít\n\nVložte médium s označením ") + recordName +
                QStringLiteral(" do mechaniky..."),
            QStringLiteral("Nelze spustit"), QMessageBox::Information,
            QMessageBox::Ok | QMessageBox::Cancel};
}

MessageRequest InsideArchiveRequest(const std::string& itemPath, const std::string& archivePath,
                                    bool toOpen) {
    return {QString::fromStdString(messages::ItemInsideArchive(itemPath, archivePath, toOpen)),
            QString::fromUtf8(messages::kInsideArchiveTitle), QMessageBox::Information};
}

bool RunItemFile(Prompt& prompt, const std::string& path, const QString& recordName, QWidget* owner,
                 bool beep) {
    // Only a missing file asks for the medium; one that is there but that no application
    // opens is told once.
    while (!PathExists(path)) {
        if (const std::string archive = ArchiveFileHolding(path); !archive.empty()) {
            prompt.Message(owner, InsideArchiveRequest(path, archive, true));
            return false;
        }
        if (prompt.Message(owner, MediumPrompt(recordName)) != QMessageBox::Ok) {
            return false;
        }
    }
    // The desktop is handed a document, never a program to run.
    if (!OpenWithDesktop(prompt, owner, LocalText(path))) {
        return false;
    }
    if (beep) {
        QApplication::beep();
    }
    return true;
}

} // namespace kartotex
