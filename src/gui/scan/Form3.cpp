#include "gui/scan/Form3.h"

namespace kartotex {

Form3::Form3(QWidget* parent)
    : BusyDialog({QStringLiteral("Form3"), QStringLiteral("Label1"), QStringLiteral("Label2")},
                 QStringLiteral("Scanuji data"), parent) {}

} // namespace kartotex
