#pragma once
// Opening a file that is there with the desktop's application for it, telling the user when no
// application could be started.

class QString;
class QWidget;

namespace kartotex {

class Prompt;

// Opens the file at `path`, which the caller found to exist. When the desktop starts nothing for
// it (no launcher, no application for its type), tells the user so, with the path, and returns
// false.
bool OpenWithDesktop(Prompt& prompt, QWidget* owner, const QString& path);

} // namespace kartotex
