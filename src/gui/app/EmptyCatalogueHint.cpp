/*
 * Puts a plain-text placeholder into a scroll area's viewport, centred there by a layout it
 * creates, and shows it only while Update reports no stored record and nothing loaded.
 */
#include "gui/app/EmptyCatalogueHint.h"

#include <QAbstractScrollArea>
#include <QVBoxLayout>

namespace kartotex {

EmptyCatalogueHint::EmptyCatalogueHint(QAbstractScrollArea* view)
    : QLabel(QStringLiteral("Zatím není uložen žádný záznam. Nový vytvoříte příkazem "
                            "Záznam → Nový (Ctrl+N), nebo s průvodcem: Nástroje → Průvodce "
                            "vytvořením záznamu (F5)."),
             view->viewport()) {
    setObjectName(QStringLiteral("lblEmptyCatalogue"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setForegroundRole(QPalette::PlaceholderText);
    // The layout on the viewport keeps the label centred and wrapped as the view is resized.
    auto* layout = new QVBoxLayout(view->viewport());
    layout->addWidget(this);
    hide();
}

void EmptyCatalogueHint::Update(bool recordsStored, bool recordInMemory) {
    setVisible(!recordsStored && !recordInMemory);
}

} // namespace kartotex
