#include "gui/browse/InfoPanel.h"

#include "core/browse/FormatSize.h"
#include "core/store/CdItem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kartotex {
namespace {

QLabel* Named(QLabel* label, const char* name) {
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

InfoPanel::InfoPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Informace"), parent),
      Label1_(Named(new QLabel(QStringLiteral("Jméno souboru:"), this), "Label1")),
      capFileName_(Named(new QLabel(this), "capFileName")),
      capPath_(Named(new QLabel(this), "capPath")), capSize_(Named(new QLabel(this), "capSize")),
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
    Command3_->setObjectName(QStringLiteral("Command3"));
    Command1_->setObjectName(QStringLiteral("Command1"));
    for (QLabel* value : {capFileName_, capPath_, capSize_}) {
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(1);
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

void InfoPanel::SetCaption(QLabel* label, const QString& text) {
    label->setText(text);
    label->setToolTip(text);
}

void InfoPanel::ClearItemInfo() {
    for (QLabel* caption : {capFileName_, capPath_, capSize_}) {
        SetCaption(caption, QString());
    }
    txtComment_->setPlainText(QString());
}

void InfoPanel::ShowItemInfo(const CdItem* item) {
    if (item == nullptr) {
        SetCaption(capFileName_, QStringLiteral("Info není k dispozici"));
        SetCaption(capSize_, QString());
        SetCaption(capPath_, QString());
        txtComment_->setPlainText(QString());
        return;
    }
    SetCaption(capFileName_, QString::fromStdString(item->actualName));
    SetCaption(capSize_, QString::fromStdString(FormatSize(item->size)));
    SetCaption(capPath_, QString::fromStdString(item->location));
    // Comments keep the CR LF line ends of the catalogue; the box shows plain line feeds.
    txtComment_->setPlainText(QString::fromStdString(item->comment)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Label1_->setText(item->isFile ? QStringLiteral("Jméno souboru:")
                                  : QStringLiteral("Jméno složky:"));
}

} // namespace kartotex
