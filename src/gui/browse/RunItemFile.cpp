#include "gui/browse/RunItemFile.h"

#include "core/browse/ItemPath.h"
#include "platform/LocalPath.h"

#include <QApplication>
#include <QUrl>

namespace kartotex {

MessageRequest MediumPrompt(const QString& recordName) {
    return {QStringLiteral("Soubor nelze najít\n\nVložte médium s označením ") + recordName +
                QStringLiteral(" do mechaniky..."),
            QStringLiteral("Nelze spustit"), QMessageBox::Information,
            QMessageBox::Ok | QMessageBox::Cancel};
}

bool RunItemFile(Prompt& prompt, const std::string& path, const QString& recordName, QWidget* owner,
                 bool beep) {
    while (true) {
        // The desktop is handed a document, never a program to run, and only one that is there.
        if (PathExists(path) && prompt.Open(QUrl::fromLocalFile(LocalText(path)))) {
            if (beep) {
                QApplication::beep();
            }
            return true;
        }
        if (prompt.Message(owner, MediumPrompt(recordName)) != QMessageBox::Ok) {
            return false;
        }
    }
}

} // namespace kartotex
