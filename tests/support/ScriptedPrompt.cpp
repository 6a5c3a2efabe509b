#include "support/ScriptedPrompt.h"

namespace kartotex {

QMessageBox::StandardButton ScriptedPrompt::Message(QWidget*, const MessageRequest& request) {
    messages.append(request);
    if (whileAsking) {
        whileAsking();
    }
    if (!messageAnswers.isEmpty()) {
        return messageAnswers.dequeue();
    }
    // Unscripted: the first button offered, as Enter would answer.
    for (const auto button : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Retry}) {
        if (request.buttons.testFlag(button)) {
            return button;
        }
    }
    return QMessageBox::Cancel;
}

QString ScriptedPrompt::Input(QWidget*, const QString& prompt, const QString& title,
                              const QString& defaultText) {
    inputs.append({prompt, title, defaultText});
    if (whileAsking) {
        whileAsking();
    }
    return inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
}

QString ScriptedPrompt::ChooseFolder(QWidget*, const QString& prompt) {
    folderPrompts.append(prompt);
    return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
}

SaveFileAnswer ScriptedPrompt::ChooseSaveFile(QWidget*, const SaveFileRequest& request) {
    saveFileRequests.append(request);
    return saveFileAnswers.isEmpty() ? SaveFileAnswer{} : saveFileAnswers.dequeue();
}

bool ScriptedPrompt::Open(const QUrl& url) {
    opened.append(url);
    return openSucceeds;
}

} // namespace kartotex
