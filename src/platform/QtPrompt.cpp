/*
 * Implements Prompt with Qt's standard modal dialogs and the desktop's URL handler.
 */
#include "platform/QtPrompt.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace kartotex {

QMessageBox::StandardButton QtPrompt::Message(QWidget* parent, const MessageRequest& request) {
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    // exec returns the value of the standard button that was pressed.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString QtPrompt::Input(QWidget* parent, const QString& prompt, const QString& title,
                        const QString& defaultText) {
    bool accepted = false;
    const QString answer =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultText, &accepted);
    // On cancel the text is empty even if something was typed, so callers cannot tell cancel from
    // an empty entry.
    return accepted ? answer : QString();
}

QString QtPrompt::ChooseFolder(QWidget* parent, const QString& prompt) {
    const QString folder = QFileDialog::getExistingDirectory(parent, prompt);
    // "/" is kept whole; only longer paths lose their trailing slash.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) {
        return folder.chopped(1);
    }
    return folder;
}

bool QtPrompt::Open(const QUrl& url) {
    // A missing local file returns false without asking the desktop.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace kartotex
