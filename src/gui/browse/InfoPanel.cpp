/*
 * Builds the "Informace" group box that shows the selected item's name, location, size and
 * comment. For the record's root it also shows the medium's label and free space. Values sit in
 * ElidedLabel widgets. The comment box, the character count label and both buttons are handed out
 * through accessors for other code to wire up. ShowItemInfo and ClearItemInfo both pass through
 * ShowMedium, which fills the two medium rows or hides them. The constructor ends with
 * ShowMedium(nullptr), so those rows start hidden.
 */
#include "gui/browse/InfoPanel.h"

#include "core/app/MediumDetails.h"
#include "core/app/Messages.h"
#include "core/browse/FormatSize.h"
#include "core/store/ItemTable.h"
#include "gui/browse/ElidedLabel.h"
#include "gui/shared/NamedWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string_view>

namespace kartotex {
// The medium captions are built from the same message texts that ShowMedium compares detail names
// against, plus a colon.
InfoPanel::InfoPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Informace"), parent),
      Label1_(Named(new QLabel(QStringLiteral("Jméno souboru:"), this), "Label1")),
      capFileName_(Named(new ElidedLabel(this), "capFileName")),
      capPath_(Named(new ElidedLabel(this), "capPath")),
      capSize_(Named(new ElidedLabel(this), "capSize")),
      lblMediumLabel_(MakeLabel(this, "lblMediumLabel",
                                QString::fromUtf8(messages::kMediumLabel) + QLatin1Char(':'))),
      capMediumLabel_(Named(new ElidedLabel(this), "capMediumLabel")),
      lblMediumFree_(MakeLabel(this, "lblMediumFree",
                               QString::fromUtf8(messages::kMediumFree) + QLatin1Char(':'))),
      capMediumFree_(Named(new ElidedLabel(this), "capMediumFree")),
      txtComment_(new QPlainTextEdit(this)), lblZnaky_(Named(new QLabel(this), "lblZnaky")),
      Command3_(new QPushButton(QStringLiteral("Smazat"), this)),
      Command1_(new QPushButton(QStringLiteral("Uložit"), this)) {
    setObjectName(QStringLiteral("Frame2"));
    capFileName_->setToolTip(QStringLiteral("Skutečné jméno souboru/složky"));
    capPath_->setToolTip(QStringLiteral("Umístění souboru/složky"));
    capSize_->setToolTip(QStringLiteral("Velikost souboru/složky"));
    txtComment_->setObjectName(QStringLiteral("txtComment"));
    txtComment_->setToolTip(QStringLiteral("Komentář k vybranému souboru/ložce"));
    txtComment_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the buttons, so the keyboard never stays trapped in the comment.
    txtComment_->setTabChangesFocus(true);
    Command3_->setObjectName(QStringLiteral("Command3"));
    Command1_->setObjectName(QStringLiteral("Command1"));
    // The values are made selectable so the user can copy a name or path.
    for (QLabel* value : {capFileName_, capPath_, capSize_, capMediumLabel_, capMediumFree_}) {
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    auto* grid = new QGridLayout(this);
    // Most rows span both columns. Only the two medium rows put the caption and the value side by
    // side.
    grid->addWidget(Label1_, 0, 0, 1, 2);
    grid->addWidget(capFileName_, 1, 0, 1, 2);
    grid->addWidget(Named(new QLabel(QStringLiteral("Umístění:"), this), "Label2"), 2, 0, 1, 2);
    grid->addWidget(capPath_, 3, 0, 1, 2);
    grid->addWidget(Named(new QLabel(QStringLiteral("Velikost:"), this), "Label3"), 4, 0, 1, 2);
    grid->addWidget(capSize_, 5, 0, 1, 2);
    grid->addWidget(lblMediumLabel_, 6, 0);
    grid->addWidget(capMediumLabel_, 6, 1);
    grid->addWidget(lblMediumFree_, 7, 0);
    grid->addWidget(capMediumFree_, 7, 1);
    grid->addWidget(Named(new QLabel(QStringLiteral("Komentář:"), this), "Label4"), 8, 0, 1, 2);
    grid->addWidget(txtComment_, 9, 0, 1, 2);
    grid->addWidget(lblZnaky_, 10, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3_);
    buttons->addStretch();
    buttons->addWidget(Command1_);
    grid->addLayout(buttons, 11, 0, 1, 2);
    // Row 9 gives the comment box all spare height, and column 1 gives the medium values all spare
    // width.
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
    ShowMedium(nullptr);
}

// Every detail is scanned. Each name is held as a string_view, so it is compared with the message
// texts by content. If a name occurs twice, the last text wins. Other details are ignored.
void InfoPanel::ShowMedium(const MediumIdentity* medium) {
    QString label;
    QString free;
    if (medium != nullptr) {
        for (const MediumDetail& detail : MediumDetails(*medium)) {
            const std::string_view name = detail.name;
            if (name == messages::kMediumLabel) {
                label = QString::fromStdString(detail.text);
            } else if (name == messages::kMediumFree) {
                free = QString::fromStdString(detail.text);
            }
        }
    }
    capMediumLabel_->SetWholeText(label);
    capMediumFree_->SetWholeText(free);
    // Each row follows its own text. For example, a medium with free space but no label shows only
    // the free-space row.
    lblMediumLabel_->setVisible(!label.isEmpty());
    capMediumLabel_->setVisible(!label.isEmpty());
    lblMediumFree_->setVisible(!free.isEmpty());
    capMediumFree_->setVisible(!free.isEmpty());
}

// Label1_ keeps whichever file or folder caption it last had.
void InfoPanel::ClearItemInfo() {
    for (ElidedLabel* caption : {capFileName_, capPath_, capSize_}) {
        caption->SetWholeText(QString());
    }
    txtComment_->setPlainText(QString());
    ShowMedium(nullptr);
}

void InfoPanel::ShowItemInfo(const ItemView* item, const MediumIdentity* medium) {
    // Medium rows are shown only together with an item. Without an item they are hidden even if a
    // medium is given.
    ShowMedium(item != nullptr ? medium : nullptr);
    if (item == nullptr) {
        // The notice takes the place of the name. The other values and the comment are emptied.
        capFileName_->SetWholeText(QStringLiteral("Info není k dispozici"));
        capSize_->SetWholeText(QString());
        capPath_->SetWholeText(QString());
        txtComment_->setPlainText(QString());
        return;
    }
    capFileName_->SetWholeText(QString::fromUtf8(item->actualName()));
    capSize_->SetWholeText(QString::fromStdString(FormatSize(item->size())));
    capPath_->SetWholeText(QString::fromUtf8(item->location()));
    // Comments keep the CR LF line ends of the catalogue; the box shows plain line feeds.
    txtComment_->setPlainText(
        QString::fromUtf8(item->comment()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The caption is switched per item between the file and folder wording.
    Label1_->setText(item->isFile() ? QStringLiteral("Jméno souboru:")
                                    : QStringLiteral("Jméno složky:"));
}

} // namespace kartotex
