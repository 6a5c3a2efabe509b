/*
 * Gives the shared busy dialog this window's object names and the title "Kopíruji".
 */
#include "gui/browse/CopyProgressDialog.h"

namespace kartotex {

CopyProgressDialog::CopyProgressDialog(QWidget* parent)
    : BusyDialog({QStringLiteral("CopyProgressDialog"), QStringLiteral("lblText"),
                  QStringLiteral("lblFile")},
                 QStringLiteral("Kopíruji"), parent) {}

} // namespace kartotex
