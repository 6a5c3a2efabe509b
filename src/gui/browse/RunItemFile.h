#pragma once
// Opening a catalogued file on its medium with the desktop's application for it, asking for the
// medium while the file is not there.

#include "gui/shared/Prompt.h"

#include <string>

class QWidget;

namespace kartotex {

// "Soubor nelze najít", then the request to insert the medium labelled with the record's name.
MessageRequest MediumPrompt(const QString& recordName);

// That the item at `itemPath` lies inside the archive at `archivePath`, so it is neither opened
// (`toOpen`) nor sent.
MessageRequest InsideArchiveRequest(const std::string& itemPath, const std::string& archivePath,
                                    bool toOpen);

// Opens the file at `path` (never runs it as a program). A path inside an archive on the disk is
// told as such and not opened. While the path is not there the medium prompt asks for it: OK
// looks again, Cancel gives up. A file that is there but that no
// application opens is told with its path. Beeps after a successful start when asked to. True
// when the file was opened.
bool RunItemFile(Prompt& prompt, const std::string& path, const QString& recordName, QWidget* owner,
                 bool beep);

} // namespace kartotex
