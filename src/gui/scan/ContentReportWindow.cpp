/*
 * Builds the report window, and turns fingerprinting problems into the window's lines. The window
 * is a wrapped verdict label above a read-only list of lines, with a Close button that rejects the
 * dialog. The list shows the lines through a string model, so markup in a file name is shown as it
 * stands.
 */
#include "gui/scan/ContentReportWindow.h"

#include "core/app/Messages.h"
#include "gui/shared/NamedWidgets.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace kartotex {

ContentReportWindow::ContentReportWindow(const QString& title, const QString& verdict,
                                         const QStringList& lines, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ContentReport"));
    setWindowTitle(title);
    QLabel* lblVerdict = MakeLabel(this, "lblVerdict", verdict);
    lblVerdict->setWordWrap(true);
    auto* lstFiles = Named(new QListView(this), "lstFiles");
    // The list owns the model, so the model is deleted along with the window.
    lstFiles->setModel(new QStringListModel(lines, lstFiles));
    // A string model's items are editable, so without this a double-click would let the user
    // change a line of the report.
    lstFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstFiles->setUniformItemSizes(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("cmdClose"));
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Zavřít"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(lblVerdict);
    column->addWidget(lstFiles, 1);
    column->addWidget(buttons);
    resize(720, 440);
}

// Gives one line per problem, in the problems' order, worded from each problem's path and state.
QStringList NotFingerprintedLines(const std::vector<FileProblem>& problems) {
    QStringList lines;
    for (const FileProblem& problem : problems) {
        lines.append(
            QString::fromStdString(messages::FileNotFingerprinted(problem.path, problem.state)));
    }
    return lines;
}

} // namespace kartotex
