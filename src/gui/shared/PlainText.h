#pragma once
// Texts from a medium, a file or the user shown where Qt would read them as markup.

#include <QString>

namespace kartotex {

// A tooltip that shows `text` as it is. Qt reads a tooltip that looks like markup as markup, so
// such a text is handed over escaped; any other text stays as it is.
QString PlainToolTip(const QString& text);

} // namespace kartotex
