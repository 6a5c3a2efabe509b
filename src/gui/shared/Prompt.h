#pragma once
// The one way a window asks the user anything. The application uses QtPrompt; tests use a
// scripted prompt that answers from a queue and records every question.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace kartotex {

struct MessageRequest {
    QString text;
    QString title = QStringLiteral("Kartotex");
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// A file to write: the title of the chooser, the name it suggests and the kinds of file it offers
// ("Tabulka CSV (*.csv)"), the first chosen at first.
struct SaveFileRequest {
    QString title;
    QString suggestedName;
    QStringList filters;
};

// The file chosen and the kind of file chosen with it (its place in the request's filters); an
// empty path when the user cancels.
struct SaveFileAnswer {
    QString path;
    qsizetype filter = 0;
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
    QString ChooseFolder(QWidget* parent, const QString& prompt) {
        return ChooseFolderFrom(parent, prompt, QString());
    }
    // The same, opened on `startFolder` (the chooser's own choice when empty).
    virtual QString ChooseFolderFrom(QWidget* parent, const QString& prompt,
                                     const QString& startFolder) = 0;
    // The file chooser for a file to write; it asks before replacing a file that exists.
    virtual SaveFileAnswer ChooseSaveFile(QWidget* parent, const SaveFileRequest& request) = 0;
    // Opens a document or link with the desktop's handler.
    virtual bool Open(const QUrl& url) = 0;
};

} // namespace kartotex
