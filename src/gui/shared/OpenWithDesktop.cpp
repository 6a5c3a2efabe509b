/*
 * Hands a local path to the Prompt's Open. If that fails, it warns the user with the path and
 * returns false.
 */
#include "gui/shared/OpenWithDesktop.h"

#include "gui/shared/Prompt.h"

#include <QUrl>

namespace kartotex {

bool OpenWithDesktop(Prompt& prompt, QWidget* owner, const QString& path) {
    if (prompt.Open(QUrl::fromLocalFile(path))) {
        return true;
    }
    prompt.Message(
        owner, {QStringLiteral("Pro soubor '%1' se nepodařilo spustit žádnou aplikaci.").arg(path),
                QStringLiteral("Nelze spustit"), QMessageBox::Warning});
    return false;
}

} // namespace kartotex
