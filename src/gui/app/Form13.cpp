/*
 * Builds the options dialog from the stored global settings and ignored-volume list, and writes
 * them back only when Ok is pressed. The constructor makes the widgets, lays them out, then fills
 * the check box, the folder field and the list from the settings store. The vector ignoredVolumes_
 * is kept row for row with the list widget, so forgetting a row removes the same key from both.
 * ChooseFolder only edits the field, and Store writes both settings groups and accepts, so a
 * rejected dialog leaves the store as it was.
 */
#include "gui/app/Form13.h"

#include "gui/app/IgnoredVolumes.h"
#include "gui/app/ShellSettings.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/Pictures.h"
#include "platform/LocalPath.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace kartotex {

Form13::Form13(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      context_(context), Check1_(new QCheckBox(QStringLiteral("Ukládat globální nastavení"), this)),
      txtTempDir_(new QLineEdit(this)), cmdPathList_(new QToolButton(this)),
      lstIgnoredVolumes_(new QListWidget(this)),
      cmdForgetVolume_(new QPushButton(QStringLiteral("Zapomenout"), this)),
      Command1_(new QPushButton(QStringLiteral("&Ok"), this)),
      Command2_(new QPushButton(QStringLiteral("&Zrušit"), this)) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Možnosti aplikace Kartotex"));
    Check1_->setObjectName(QStringLiteral("Check1"));
    Check1_->setToolTip(QStringLiteral("Má si Kartotex pamatovat nastavení?"));
    txtTempDir_->setObjectName(QStringLiteral("txtTempDir"));
    txtTempDir_->setToolTip(QStringLiteral("Definujte adresář, do kterého se budou odesílat "
                                           "soubory pomocí příkazu \"Odeslat do...\""));
    cmdPathList_->setObjectName(QStringLiteral("cmdPathList"));
    cmdPathList_->setToolTip(QStringLiteral("Zde můžete nalistovat cestu"));
    cmdPathList_->setIcon(ToolPicture(QStringLiteral("folder-browse")));
    cmdPathList_->setIconSize(QSize(16, 16));
    lstIgnoredVolumes_->setObjectName(QStringLiteral("lstIgnoredVolumes"));
    cmdForgetVolume_->setObjectName(QStringLiteral("cmdForgetVolume"));
    cmdForgetVolume_->setToolTip(QStringLiteral("Médium se při připojení bude znovu nabízet"));
    // Keeps Enter for Ok: an auto-default button would become the default whenever it has focus.
    cmdForgetVolume_->setAutoDefault(false);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command2_->setObjectName(QStringLiteral("Command2"));
    BuildLayout();

    // A missing or unusable SaveSetting reads as 1, so the box starts checked on a fresh store.
    const GlobalSettings stored = ReadGlobalSettings(context_.settings);
    Check1_->setChecked(stored.saveSetting);
    txtTempDir_->setText(stored.tempDir);
    // The vector holds the raw keys in the list's row order, while the list shows them converted
    // by LocalText. ForgetVolume relies on the two staying row for row.
    ignoredVolumes_ = ReadIgnoredVolumes(context_.settings);
    for (const std::string& volume : ignoredVolumes_) {
        lstIgnoredVolumes_->addItem(LocalText(volume));
    }
    // With no volume listed there is nothing to forget.
    cmdForgetVolume_->setEnabled(!ignoredVolumes_.empty());

    connect(cmdPathList_, &QToolButton::clicked, this, &Form13::ChooseFolder);
    connect(cmdForgetVolume_, &QPushButton::clicked, this, &Form13::ForgetVolume);
    connect(Command1_, &QPushButton::clicked, this, &Form13::Store);
    // Esc and the close box reject the dialog as "Zrušit" does: nothing is stored.
    connect(Command2_, &QPushButton::clicked, this, &QDialog::reject);
}

void Form13::BuildLayout() {
    // Enter presses Ok, and Zrušit must not take over as default when it gets focus.
    Command1_->setDefault(true);
    Command2_->setAutoDefault(false);
    auto* Label1 = new QLabel(QStringLiteral("Adresář pro odesílání souborů a složek:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(txtTempDir_);
    // Wide enough for about 40 average characters of path.
    txtTempDir_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Check1_, 0, 0, 1, 2);
    grid->setRowMinimumHeight(1, 8);
    grid->addWidget(Label1, 2, 0, 1, 2);
    grid->addWidget(txtTempDir_, 3, 0);
    grid->addWidget(cmdPathList_, 3, 1);
    grid->setRowMinimumHeight(4, 8);
    auto* Label2 = new QLabel(QStringLiteral("&Ignorovaná média:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(lstIgnoredVolumes_);
    // At most five text lines high, so a longer list scrolls.
    lstIgnoredVolumes_->setMaximumHeight(fontMetrics().height() * 5);
    grid->addWidget(Label2, 5, 0, 1, 2);
    grid->addWidget(lstIgnoredVolumes_, 6, 0);
    grid->addWidget(cmdForgetVolume_, 6, 1, Qt::AlignTop);
    grid->setRowMinimumHeight(7, 8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1_);
    buttons->addWidget(Command2_);
    grid->addLayout(buttons, 8, 0, 1, 2);
    // This must come last, because the hint covers every widget added above. The fixed size then
    // stops the user from resizing the dialog.
    setFixedSize(sizeHint());
}

void Form13::ChooseFolder() {
    const QString chosen = context_.prompt.ChooseFolder(
        this, QStringLiteral("Vyberte složku pro odesílání souborů a složek"));
    // A cancelled chooser keeps what the field held.
    if (!chosen.isEmpty()) {
        txtTempDir_->setText(chosen);
    }
}

void Form13::ForgetVolume() {
    const int row = lstIgnoredVolumes_->currentRow();
    // With no selected row there is nothing to forget.
    if (row < 0) {
        return;
    }
    // The same index is removed from both, so the vector and the list keep matching rows.
    ignoredVolumes_.erase(ignoredVolumes_.begin() + row);
    // takeItem only detaches the item, and the delete frees it.
    delete lstIgnoredVolumes_->takeItem(row);
    // Disables the button once the last volume is gone.
    cmdForgetVolume_->setEnabled(!ignoredVolumes_.empty());
}

void Form13::Store() {
    // Both groups are written before accept(), so only Ok changes the store. The check box is
    // stored as 1 or 0.
    WriteGlobalSettings(context_.settings, {Check1_->isChecked(), txtTempDir_->text()});
    WriteIgnoredVolumes(context_.settings, ignoredVolumes_);
    accept();
}

} // namespace kartotex
