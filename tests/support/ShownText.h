#pragma once
// What a label or a tooltip shows of its text: Qt reads it as markup when its format says so,
// or, for the automatic format (every tooltip), when the text looks like markup.

#include <QString>
#include <QTextDocument>

namespace kartotex {

inline QString AsShown(const QString& text, Qt::TextFormat format = Qt::AutoText) {
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text))) {
        return text;
    }
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

} // namespace kartotex
