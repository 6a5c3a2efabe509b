#include "gui/browse/ElidedLabel.h"

#include "gui/shared/PlainText.h"

namespace kartotex {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText); // names and paths are text, never markup
    // The width comes from the layout, never from the text, so a long value cannot widen it.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    setMinimumWidth(1);
}

void ElidedLabel::SetWholeText(const QString& text) {
    wholeText_ = text;
    setToolTip(PlainToolTip(text));
    Elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void ElidedLabel::Elide() {
    // The middle goes: a name keeps its extension, a location its start and its last folder.
    const int room = contentsRect().width();
    setText(fontMetrics().elidedText(wholeText_, Qt::ElideMiddle, room));
}

} // namespace kartotex
