/*
 * Declares the Prompt that shows real Qt dialogs and opens URLs with the desktop. It holds no
 * state of its own.
 */
#pragma once
// The prompt of the running program: real dialogs.

#include "gui/shared/Prompt.h"

namespace kartotex {

// Overrides every pure method. ChooseFolder comes from the base class and calls ChooseFolderFrom
// with an empty start folder.
class QtPrompt final : public Prompt {
  public:
    QMessageBox::StandardButton Message(QWidget* parent, const MessageRequest& request) override;
    QString Input(QWidget* parent, const QString& prompt, const QString& title,
                  const QString& defaultText) override;
    QString ChooseFolderFrom(QWidget* parent, const QString& prompt,
                             const QString& startFolder) override;
    SaveFileAnswer ChooseSaveFile(QWidget* parent, const SaveFileRequest& request) override;
    bool Open(const QUrl& url) override;
};

} // namespace kartotex
