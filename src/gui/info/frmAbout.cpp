/*
 * Builds a modal about window from two pages in a stack, switched by one button. The first page
 * shows the icon, name, version and Qt version; the second shows the licence note, links to the
 * manual and data folder, and the settings folder path. Links are handed to Prompt::Open rather
 * than opened by the label. Each request creates a new window, which deletes itself when closed.
 */
#include "gui/info/frmAbout.h"

#include "gui/shared/NamedWidgets.h"
#include "gui/shared/Pictures.h"
#include "gui/shared/Prompt.h"

#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace kartotex {
namespace {

// What the project's files say of the terms it comes under; kept in step with the repository.
constexpr const char* kLicence = "Projekt zatím neuvádí žádnou licenci.";

// Every text on both pages goes through this, so long lines wrap within the pages' fixed 420-pixel
// width.
QLabel* Paragraph(QWidget* parent, const char* name, const QString& text) {
    QLabel* label = MakeLabel(parent, name, text);
    label->setWordWrap(true);
    return label;
}

} // namespace

frmAbout::frmAbout(Prompt& prompt, const QString& manualFile, const QString& dataHome,
                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), prompt_(prompt),
      pages_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("O programu"));
    // This frees the window created by the caller's plain new; with ApplicationModal, show()
    // blocks the other windows without blocking the caller.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    pages_->addWidget(BuildAboutPage());
    pages_->addWidget(BuildContactPage(manualFile, dataHome));

    auto* Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    auto* cmdOK = new QPushButton(QStringLiteral("&Kontakt"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // This keeps Enter away from the page switch, so Enter goes to Command1, the only default
    // button, which closes the window.
    cmdOK->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::SwitchPage);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(pages_);
    column->addLayout(buttons);
    // The window takes its layout's size hint and cannot be resized by the user.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* frmAbout::BuildAboutPage() {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("Page1"));
    auto* icon = new QLabel(page);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setPixmap(ProgramIcon().pixmap(48, 48));
    auto* lblTitle = Paragraph(page, "lblTitle", QStringLiteral("Kartotex"));
    QFont titleFont = lblTitle->font();
    // Doubles whatever point size the label inherited, for example 9 pt becomes 18 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    // KARTOTEX_VERSION must expand to a string literal for this concatenation, so the text is
    // fixed at build time.
    auto* lblversion = Paragraph(page, "lblversion", QStringLiteral("v" KARTOTEX_VERSION));

    auto* heading = new QGridLayout;
    heading->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    heading->addWidget(lblTitle, 0, 1);
    heading->addWidget(lblversion, 1, 1);
    heading->setColumnStretch(1, 1);

    auto* credits = new QFormLayout;
    // qVersion reports the Qt library loaded at run time, which can differ from the one the
    // program was built against.
    credits->addRow(QStringLiteral("Program:"),
                    Paragraph(page, "lblProgram",
                              QStringLiteral("Kartotex pro Linux, napsaný v C++ s knihovnou Qt %1")
                                  .arg(QString::fromLatin1(qVersion()))));

    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(heading);
    column->addWidget(Paragraph(
        page, "lblSlogan",
        QStringLiteral("Katalog disků, médií a složek: najdete v něm každý soubor, i když médium "
                       "právě nemáte po ruce.")));
    column->addLayout(credits);
    column->addWidget(Paragraph(
        page, "lblDisclaimer",
        QStringLiteral("Program se poskytuje tak, jak je, bez jakékoli záruky. Za ztrátu dat ani "
                       "za jiné škody vzniklé jeho používáním nikdo neodpovídá.")));
    column->addStretch();
    page->setFixedWidth(420);
    return page;
}

QWidget* frmAbout::BuildContactPage(const QString& manualFile, const QString& dataHome) {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("Page2"));
    const auto link = [this, page](const char* name, const QString& target, const QString& text) {
        auto* label = Paragraph(page, name,
                                QStringLiteral("<a href=\"%1\">%2</a>")
                                    .arg(QUrl::fromLocalFile(target).toString(QUrl::FullyEncoded),
                                         text.toHtmlEscaped()));
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The URL is parsed back from its encoded string and passed to prompt_.
        connect(label, &QLabel::linkActivated, this,
                [this](const QString& url) { prompt_.Open(QUrl(url)); });
        return label;
    };
    const QString settingsFolder =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("Kartotex"));

    auto* rows = new QFormLayout(page);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addRow(
        QStringLiteral("Program:"),
        Paragraph(page, "lblContactProgram", QStringLiteral("Kartotex v" KARTOTEX_VERSION)));
    rows->addRow(QStringLiteral("Licence:"),
                 Paragraph(page, "lblLicence", QString::fromUtf8(kLicence)));
    rows->addRow(QStringLiteral("Nápověda:"),
                 link("lblManualLink", manualFile, QStringLiteral("Příručka programu")));
    rows->addRow(QStringLiteral("Data:"), link("lblDataLink", dataHome, dataHome));
    // Plain text with a slash appended, unlike the two rows above it, which are links.
    rows->addRow(QStringLiteral("Nastavení:"),
                 Paragraph(page, "lblSettingsFolder", settingsFolder + QLatin1Char('/')));
    page->setFixedWidth(420);
    return page;
}

void frmAbout::SwitchPage() {
    // Flips between the two pages: index 0 is the about page and 1 the contact page, in the order
    // they were added.
    contactPageShown_ = !contactPageShown_;
    pages_->setCurrentIndex(contactPageShown_ ? 1 : 0);
}

} // namespace kartotex
