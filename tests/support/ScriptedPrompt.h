#pragma once
// A prompt for tests: answers from queues and records every question, so a test asserts the
// exact texts, titles, icons and buttons a window asked with.

#include "gui/shared/Prompt.h"

#include <QQueue>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <functional>

namespace kartotex {

struct AskedMessage {
    MessageRequest request;
};

struct AskedInput {
    QString prompt;
    QString title;
    QString defaultText;
};

class ScriptedPrompt final : public Prompt {
  public:
    QQueue<QMessageBox::StandardButton> messageAnswers;
    QQueue<QString> inputAnswers;
    QQueue<QString> folderAnswers;
    QQueue<SaveFileAnswer> saveFileAnswers;
    bool openSucceeds = true;
    // Runs as each message or input box is asked, to look at the windows while it would be up.
    std::function<void()> whileAsking;
    // Each question shows a window over its parent that takes the keyboard while it is asked, as
    // a real dialog does.
    bool takesKeyboard = false;

    QVector<MessageRequest> messages;
    QVector<AskedInput> inputs;
    QStringList folderPrompts;
    QStringList folderStarts; // the folder each chooser opened on
    QVector<SaveFileRequest> saveFileRequests;
    QVector<QUrl> opened;

    QMessageBox::StandardButton Message(QWidget*, const MessageRequest& request) override;
    QString Input(QWidget*, const QString& prompt, const QString& title,
                  const QString& defaultText) override;
    QString ChooseFolderFrom(QWidget*, const QString& prompt, const QString& startFolder) override;
    // Unscripted: cancelled.
    SaveFileAnswer ChooseSaveFile(QWidget*, const SaveFileRequest& request) override;
    bool Open(const QUrl& url) override;

  private:
    // Shows the stand-in of a dialog over `parent` while `answer` runs, when takesKeyboard.
    template <typename Answer> auto Asking(QWidget* parent, Answer answer);
};

} // namespace kartotex
