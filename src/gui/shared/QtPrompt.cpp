/*
 * Implements Prompt with modal Qt dialogs run by exec(), so each call blocks until the user
 * answers. Message boxes and input prompts are forced to plain text. The folder chooser drops a
 * trailing slash except on "/", and the save chooser keeps its default suffix in step with the
 * chosen filter. Open refuses a local file that is not there before handing the URL to
 * QDesktopServices.
 */
#include "gui/shared/QtPrompt.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>

#include <algorithm>

namespace kartotex {

QMessageBox::StandardButton QtPrompt::Message(QWidget* parent, const MessageRequest& request) {
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    // Messages quote names, paths and comments: text, never markup.
    box.setTextFormat(Qt::PlainText);
    // exec() returns the pressed standard button as an int.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString QtPrompt::Input(QWidget* parent, const QString& prompt, const QString& title,
                        const QString& defaultText) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    // The prompt may quote a name: text, never markup.
    if (auto* label = dialog.findChild<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
    }
    dialog.setTextValue(defaultText);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtPrompt::ChooseFolderFrom(QWidget* parent, const QString& prompt,
                                   const QString& startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(parent, prompt, startFolder);
    // "/media/disk/" becomes "/media/disk", while "/" has size 1 and stays as it is.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) {
        return folder.chopped(1);
    }
    return folder;
}

namespace {

// "csv" of "Tabulka CSV (*.csv)".
QString SuffixOf(const QString& filter) {
    const qsizetype star = filter.lastIndexOf(QStringLiteral("*."));
    // Takes the text after the last "*." up to ")". A filter without "*." gives an empty suffix,
    // and then no extension is added.
    return star < 0 ? QString() : filter.mid(star + 2).section(QLatin1Char(')'), 0, 0);
}

} // namespace

SaveFileAnswer QtPrompt::ChooseSaveFile(QWidget* parent, const SaveFileRequest& request) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(request.filters);
    dialog.selectFile(request.suggestedName);
    // A name typed without an extension gets that of the kind of file chosen.
    dialog.setDefaultSuffix(SuffixOf(request.filters.value(0)));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(SuffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return {dialog.selectedFiles().constFirst(),
            std::max<qsizetype>(0, request.filters.indexOf(dialog.selectedNameFilter()))};
}

bool QtPrompt::Open(const QUrl& url) {
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace kartotex
