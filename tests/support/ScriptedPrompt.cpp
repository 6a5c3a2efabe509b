#include "support/ScriptedPrompt.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace kartotex {

template <typename Answer> auto ScriptedPrompt::Asking(QWidget* parent, Answer answer) {
    std::unique_ptr<QDialog> standIn;
    if (takesKeyboard) {
        standIn = std::make_unique<QDialog>(parent);
        standIn->setObjectName(QStringLiteral("ScriptedQuestion"));
        standIn->show();
        standIn->activateWindow();
        if (!QTest::qWaitFor(
                [&standIn] { return QApplication::activeWindow() == standIn.get(); })) {
            throw std::runtime_error("the question never took the keyboard");
        }
    }
    auto answered = answer();
    if (standIn != nullptr) {
        standIn->hide();
    }
    return answered;
}

QMessageBox::StandardButton ScriptedPrompt::Message(QWidget* parent,
                                                    const MessageRequest& request) {
    messages.append(request);
    return Asking(parent, [this, &request] {
        if (whileAsking) {
            whileAsking();
        }
        if (!messageAnswers.isEmpty()) {
            return messageAnswers.dequeue();
        }
        // Unscripted: the first button offered, as Enter would answer.
        for (const auto button : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Retry}) {
            // Checked in the order Ok, Yes, Retry: buttons Yes|No give Yes, and No alone falls
            // through to Cancel.
            if (request.buttons.testFlag(button)) {
                return button;
            }
        }
        return QMessageBox::Cancel;
    });
}

QString ScriptedPrompt::Input(QWidget* parent, const QString& prompt, const QString& title,
                              const QString& defaultText) {
    inputs.append({prompt, title, defaultText});
    return Asking(parent, [this] {
        if (whileAsking) {
            whileAsking();
        }
        return inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
    });
}

QString ScriptedPrompt::ChooseFolderFrom(QWidget* parent, const QString& prompt,
                                         const QString& startFolder) {
    folderPrompts.append(prompt);
    folderStarts.append(startFolder);
    return Asking(parent,
                  [this] { return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue(); });
}

SaveFileAnswer ScriptedPrompt::ChooseSaveFile(QWidget* parent, const SaveFileRequest& request) {
    saveFileRequests.append(request);
    return Asking(parent, [this] {
        return saveFileAnswers.isEmpty() ? SaveFileAnswer{} : saveFileAnswers.dequeue();
    });
}

bool ScriptedPrompt::Open(const QUrl& url) {
    opened.append(url);
    return openSucceeds;
}

} // namespace kartotex
