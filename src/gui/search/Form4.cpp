/*
 * A small tool window for typing ahead in the main window's folder list. Each change of its text
 * selects the first matching entry through the browser, without further notice to the browser.
 * Enter, Return or Escape closes it and gives focus back to the list. Open creates it with the
 * text typed so far and centres it on the window, and it deletes itself when closed.
 */
#include "gui/search/Form4.h"

#include "gui/browse/FolderListModel.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/RecordBrowser.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kartotex {

Form4::Form4(RecordBrowser& browser, QWidget* window)
    : QDialog(window, Qt::Tool | Qt::CustomizeWindowHint), browser_(browser),
      txtSearchText_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    txtSearchText_->setObjectName(QStringLiteral("txtSearchText"));
    txtSearchText_->installEventFilter(this);
    connect(txtSearchText_, &QLineEdit::textChanged, this, &Form4::SearchStep);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(txtSearchText_);
    setFixedSize(sizeHint());
}

Form4* Form4::Open(RecordBrowser& browser, const QString& typed, QWidget* window) {
    auto* box = new Form4(browser, window);
    // Setting the text already runs the search for what was typed; the cursor goes to the end so
    // further typing adds to it.
    box->txtSearchText_->setText(typed);
    box->txtSearchText_->setCursorPosition(static_cast<int>(typed.size()));
    QRect placed = box->frameGeometry();
    placed.moveCenter(window->frameGeometry().center());
    box->move(placed.topLeft());
    box->show();
    box->activateWindow();
    box->txtSearchText_->setFocus();
    return box;
}

void Form4::SearchStep(const QString& text) {
    const std::vector<FolderEntry>& entries = browser_.List()->Entries();
    const std::optional<std::size_t> found =
        search_.Step(text.toStdString(), entries.size(), [&entries](std::size_t position) {
            return std::string_view(entries[position].text);
        });
    if (found) {
        browser_.SelectListEntryQuietly(static_cast<int>(*found));
    }
}

bool Form4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSearchText_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // These keys are consumed here, so the dialog does not accept or reject itself; closing
        // goes through CloseToList instead.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            CloseToList();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form4::changeEvent(QEvent* event) {
    // Whenever the window becomes active, the text box gets the keys again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        txtSearchText_->setFocus();
    }
    QDialog::changeEvent(event);
}

void Form4::CloseToList() {
    close();
    // The main window is activated first, so the focus given to the list's visible view takes
    // effect.
    if (parentWidget() != nullptr) {
        parentWidget()->activateWindow();
    }
    browser_.lstManazer()->VisibleView()->setFocus();
}

} // namespace kartotex
