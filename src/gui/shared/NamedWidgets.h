#pragma once
// Widgets and actions carry their design names as objectName, so tests and the code find them.

#include <QString>

class QLabel;
class QWidget;

namespace kartotex {

// Gives `object` (a widget or an action) its name, and its tooltip when one is given.
template <typename T> T* Named(T* object, const char* name, const char* toolTip = nullptr) {
    object->setObjectName(QString::fromLatin1(name));
    if (toolTip != nullptr) {
        object->setToolTip(QString::fromUtf8(toolTip));
    }
    return object;
}

// A named label that shows its text as it is: a name, a path or a tag is never read as markup.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {},
                  const char* toolTip = nullptr);

} // namespace kartotex
