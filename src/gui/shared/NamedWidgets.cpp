/*
 * Makes a named label and sets its text after switching to plain text, so any markup in the text
 * is shown literally.
 */
#include "gui/shared/NamedWidgets.h"

#include <QLabel>

namespace kartotex {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const char* toolTip) {
    auto* label = Named(new QLabel(parent), name, toolTip);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace kartotex
