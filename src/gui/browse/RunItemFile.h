#pragma once
// Opening a catalogued file on its medium with the desktop's application for it, asking for the
// medium while the file is not there.

#include "platform/Prompt.h"

#include <string>

class QWidget;

namespace kartotex {

// "Soubor nelze najít", then the request to insert the medium labelled with the record's name.
MessageRequest MediumPrompt(const QString& recordName);

// Opens the file at `path` (never runs it as a program). A path that is not there, or that the
// desktop cannot open, shows the medium prompt; OK tries again, Cancel gives up. Beeps after a
// successful start when asked to. True when the file was opened.
bool RunItemFile(Prompt& prompt, const std::string& path, const QString& recordName, QWidget* owner,
                 bool beep);

} // namespace kartotex
