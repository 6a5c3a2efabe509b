/*
 * Builds a modal dialog of caption and value pairs in a grid: the record's name first, then each
 * medium detail, or a note spanning both columns when the scan read no medium. "&Ok" accepts it,
 * and the dialog keeps the size of its layout.
 */
#include "gui/store/RecordProperties.h"

#include "core/app/MediumDetails.h"
#include "core/app/Messages.h"
#include "gui/shared/NamedWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kartotex {

RecordProperties::RecordProperties(std::string_view recordName,
                                   const std::optional<MediumIdentity>& medium, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("RecordProperties"));
    setWindowTitle(QStringLiteral("Vlastnosti záznamu"));
    setModal(true);

    auto* grid = new QGridLayout;
    int lines = 0;
    // lines gives each pair the next grid row; the caption gains a colon and the value can be
    // selected with the mouse.
    const auto addLine = [this, grid, &lines](const char* name, std::string_view text) {
        const int line = lines++;
        grid->addWidget(MakeLabel(this, "lblCaption", QString::fromUtf8(name) + QLatin1Char(':')),
                        line, 0);
        QLabel* value = MakeLabel(this, "lblValue", QString::fromUtf8(text));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, line, 1);
    };
    addLine(messages::kMediumRecord, recordName);
    if (medium) {
        for (const MediumDetail& detail : MediumDetails(*medium)) {
            addLine(detail.name, detail.text);
        }
    } else {
        // The note takes the row after the name, across both columns.
        grid->addWidget(
            MakeLabel(this, "lblNoMedium", QString::fromUtf8(messages::kNoMediumDetails)), lines, 0,
            1, 2);
    }

    auto* close = new QPushButton(QStringLiteral("&Ok"), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take its layout's size and forbids resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace kartotex
