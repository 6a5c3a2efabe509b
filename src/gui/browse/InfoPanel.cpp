#include "gui/browse/InfoPanel.h"

#include "core/browse/FormatSize.h"
#include "core/store/ItemTable.h"
#include "gui/browse/ElidedLabel.h"
#include "gui/shared/NamedWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kartotex {
InfoPanel::InfoPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Informace"), parent),
      Label1_(Named(new QLabel(QStringLiteral("Jméno souboru:"), this), "Label1")),
      capFileName_(Named(new ElidedLabel(this), "capFileName")),
      capPath_(Named(new ElidedLabel(this), "capPath")),
      capSize_(Named(new ElidedLabel(this), "capSize")), txtComment_(new QPlainTextEdit(this)),
      lblZnaky_(Named(new QLabel(this), "lblZnaky")),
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
    for (QLabel* value : {capFileName_, capPath_, capSize_}) {
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1_, 0, 0, 1, 2);
    grid->addWidget(capFileName_, 1, 0, 1, 2);
    grid->addWidget(Named(new QLabel(QStringLiteral("Umístění:"), this), "Label2"), 2, 0, 1, 2);
    grid->addWidget(capPath_, 3, 0, 1, 2);
    grid->addWidget(Named(new QLabel(QStringLiteral("Velikost:"), this), "Label3"), 4, 0, 1, 2);
    grid->addWidget(capSize_, 5, 0, 1, 2);
    grid->addWidget(Named(new QLabel(QStringLiteral("Komentář:"), this), "Label4"), 6, 0, 1, 2);
    grid->addWidget(txtComment_, 7, 0, 1, 2);
    grid->addWidget(lblZnaky_, 8, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3_);
    buttons->addStretch();
    buttons->addWidget(Command1_);
    grid->addLayout(buttons, 9, 0, 1, 2);
    grid->setRowStretch(7, 1);
}

void InfoPanel::ClearItemInfo() {
    for (ElidedLabel* caption : {capFileName_, capPath_, capSize_}) {
        caption->SetWholeText(QString());
    }
    txtComment_->setPlainText(QString());
}

void InfoPanel::ShowItemInfo(const ItemView* item) {
    if (item == nullptr) {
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
    Label1_->setText(item->isFile() ? QStringLiteral("Jméno souboru:")
                                    : QStringLiteral("Jméno složky:"));
}

} // namespace kartotex
