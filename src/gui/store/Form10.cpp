/*
 * Builds the chooser dialog: a type-ahead field above the list of record names and two buttons.
 * SetNames fills the list and keeps a lowercase copy of each name in the same order, which the
 * type-ahead scans to select the first name beginning with the typed text. "&Ok" and a
 * double-click both go to accept, which hides the dialog and emits the selected row; "&Zrušit"
 * rejects it.
 */
#include "gui/store/Form10.h"

#include "core/base/TextRules.h"
#include "gui/shared/CentreOnScreen.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kartotex {

// CustomizeWindowHint with only the title hint leaves the title bar without a close button.
Form10::Form10(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      txtFastSearch_(new QLineEdit(this)), lstCdList_(new QListWidget(this)),
      Command2_(new QPushButton(QStringLiteral("&Ok"), this)),
      Command1_(new QPushButton(QStringLiteral("&Zrušit"), this)) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Nalistuj..."));

    txtFastSearch_->setObjectName(QStringLiteral("txtFastSearch"));
    txtFastSearch_->setToolTip(
        QStringLiteral("Toto pole můžete použít pro rychlé vyhledání záznamu"));
    connect(txtFastSearch_, &QLineEdit::textChanged, this, &Form10::SelectFirstBeginningWith);

    lstCdList_->setObjectName(QStringLiteral("lstCdList"));
    lstCdList_->setUniformItemSizes(true); // one line each, also for 10,000 records
    connect(lstCdList_, &QListWidget::itemDoubleClicked, this, &Form10::accept);

    Command2_->setObjectName(QStringLiteral("Command2"));
    // Enter presses "&Ok"; without autoDefault, focus on "&Zrušit" does not take Enter over.
    Command2_->setDefault(true);
    connect(Command2_, &QPushButton::clicked, this, &Form10::accept);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setAutoDefault(false);
    // Escape rejects the dialog, which hides it, as the button does.
    connect(Command1_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtFastSearch_);
    layout->addWidget(lstCdList_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2_);
    buttons->addWidget(Command1_);
    layout->addLayout(buttons);
    // The size is fixed from the layout's hint when built, before any names are added.
    setFixedSize(sizeHint());
}

void Form10::SetNames(const QStringList& names) {
    lstCdList_->clear();
    lstCdList_->addItems(names);
    lowerCaseNames_.clear();
    lowerCaseNames_.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        lowerCaseNames_.push_back(LowerCase(name.toStdString()));
    }
}

void Form10::ShowChooser() {
    CentreOnScreen(*this, QGuiApplication::primaryScreen());
    show();
    raise();
    activateWindow();
}

// A linear scan of the lowercase copies; the first match wins, and with no match the selection
// stays as it was.
void Form10::SelectFirstBeginningWith(const QString& text) {
    const std::string head = LowerCase(text.toStdString());
    for (std::size_t row = 0; row < lowerCaseNames_.size(); ++row) {
        if (lowerCaseNames_[row].starts_with(head)) {
            lstCdList_->setCurrentRow(static_cast<int>(row));
            lstCdList_->scrollToItem(lstCdList_->currentItem());
            return;
        }
    }
}

// Without a selection the dialog stays open; QDialog::accept is not called, so the dialog is only
// hidden and the row goes out through Chosen.
void Form10::accept() {
    const QList<QListWidgetItem*> selected = lstCdList_->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    hide();
    emit Chosen(lstCdList_->row(selected.first()));
}

} // namespace kartotex
