#pragma once
// The one way a window asks the user anything. The application uses QtPrompt; tests use a
// scripted prompt that answers from a queue and records every question.

#include <QMessageBox>
#include <QString>
#include <QUrl>

class QWidget;

namespace kartotex {

struct MessageRequest {
    QString text;
    QString title = QStringLiteral("Kartotex");
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

class Prompt {
  public:
    virtual ~Prompt() = default;

    // Shows a message box and returns the button pressed.
    virtual QMessageBox::StandardButton Message(QWidget* parent, const MessageRequest& request) = 0;
    // A one-line input box; an empty text when the user cancels.
    virtual QString Input(QWidget* parent, const QString& prompt, const QString& title,
                          const QString& defaultText) = 0;
    // The folder chooser; no trailing "/" except for "/", empty when cancelled.
    virtual QString ChooseFolder(QWidget* parent, const QString& prompt) = 0;
    // Opens a document or link with the desktop's handler.
    virtual bool Open(const QUrl& url) = 0;
};

} // namespace kartotex
