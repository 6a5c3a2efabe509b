/*
 * Escapes a tooltip only when Qt would guess it is rich text. The escaped text is wrapped in a
 * paragraph that keeps its spaces and line breaks.
 */
#include "gui/shared/PlainText.h"

#include <QTextDocument>

namespace kartotex {

QString PlainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace kartotex
