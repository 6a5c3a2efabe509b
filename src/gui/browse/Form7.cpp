/*
 * Builds the modal MP3 information window: a form of six selectable value labels under their
 * captions, and an Ok button. ShowTag copies the six texts of an Mp3Texts into the labels. Form5
 * calls ShowTag before it enables the button that opens this window, so the labels hold that
 * song's texts when it appears.
 */
#include "gui/browse/Form7.h"

#include "core/store/ItemTable.h"
#include "gui/shared/CoreText.h"
#include "gui/shared/NamedWidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kartotex {
namespace {

constexpr int kValueWidth = 260;

// The caption goes through fromUtf8 because captions such as "Komentář:" hold non-ASCII letters.
// The returned label is the one the constructor keeps as a member.
QLabel* AddLine(QWidget* window, QFormLayout* form, const char* caption, const char* name) {
    QLabel* value = MakeLabel(window, name);
    value->setMinimumWidth(kValueWidth);
    // The values can be selected with the mouse so they can be copied.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QString::fromUtf8(caption), value);
    return value;
}

} // namespace

Form7::Form7(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Informace o MP3"));
    setModal(true);
    auto* form = new QFormLayout;
    lblTitle_ = AddLine(this, form, "Titul:", "lblTitle");
    lblArtist_ = AddLine(this, form, "Interpret:", "lblArtist");
    lblAlbum_ = AddLine(this, form, "Album:", "lblAlbum");
    lblComment_ = AddLine(this, form, "Komentář:", "lblComment");
    lblYear_ = AddLine(this, form, "Rok:", "lblYear");
    lblGengre_ = AddLine(this, form, "Žánr:", "lblGengre");

    auto* Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    // Escape hides the window as the button does.
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The window's size follows the layout, so it stays fixed and fits the six rows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// All six labels are overwritten, so no text from an earlier song remains.
void Form7::ShowTag(const Mp3Texts& tag) {
    lblTitle_->setText(Utf8Text(tag.Title));
    lblArtist_->setText(Utf8Text(tag.Artist));
    lblAlbum_->setText(Utf8Text(tag.Album));
    lblComment_->setText(Utf8Text(tag.Comment));
    lblYear_->setText(Utf8Text(tag.Year));
    lblGengre_->setText(Utf8Text(tag.Genre));
}

} // namespace kartotex
