/*
 * Provides a one-line query field that searches all stored records while the user types, with a
 * label beside it for parse errors. Each edit restarts a single-shot timer; when it fires,
 * Search() parses the text and either shows the error or starts the results window on the
 * catalogue's paths. While that window is visible, an event filter on the field turns arrow, page
 * and Escape keys into moves in its list. Enter chooses a hit at once, or, if none is ready while
 * a search runs, when SearchEnded arrives.
 */
#include "gui/search/QuerySearchField.h"

#include "core/search/Query.h"
#include "gui/search/FindController.h"
#include "gui/search/FindResultsWindow.h"
#include "gui/shared/NamedWidgets.h"
#include "gui/shared/PlainText.h"
#include "gui/store/CatalogueController.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <memory>
#include <utility>
#include <variant>

namespace kartotex {
namespace {

// How far Page Up and Page Down move the chosen hit.
constexpr int kRowsPerPage = 10;

// Shown whole as the field's tooltip.
constexpr const char* kSyntaxHelp =
    "Hledá ve všech uložených záznamech, už během psaní.\n"
    "slovo slovo – obě musí být ve jménu nebo v komentáři\n"
    "\"dvě slova\" – celá fráze\n"
    "-slovo, NOT slovo – bez tohoto slova\n"
    "A OR B – jedno z nich; (závorky) seskupují\n"
    "*.mp3, IMG_????.jpg – * a ? porovná s celým jménem\n"
    "name: comment: path: ext:mp3,flac type:file type:folder in:ZÁZNAM\n"
    "size:>700M size:1G..4G modified:2019 modified:>=1.1.2020 created: accessed:\n"
    "title: artist: album: year: genre: tagcomment: re:VÝRAZ\n"
    "Enter ukáže vybraný nález, jinak první; šipky vybírají mezi nálezy, Esc zavře seznam.";

} // namespace

QuerySearchField::QuerySearchField(FindController& finder, const CatalogueController& catalogue,
                                   QWidget* parent)
    : QWidget(parent), finder_(finder), catalogue_(catalogue),
      txtQuery_(Named(new QLineEdit(this), "txtQuery")),
      lblQueryError_(MakeLabel(this, "lblQueryError")), tmrQuery_(new QTimer(this)) {
    setObjectName(QStringLiteral("QuerySearch"));
    tmrQuery_->setObjectName(QStringLiteral("tmrQuery"));
    txtQuery_->setPlaceholderText(QStringLiteral("Hledat ve všech záznamech"));
    txtQuery_->setToolTip(PlainToolTip(QString::fromUtf8(kSyntaxHelp)));
    txtQuery_->setClearButtonEnabled(true);
    // The field takes the room the toolbars leave and never makes the smallest window wider.
    txtQuery_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QPalette errorColours = lblQueryError_->palette();
    errorColours.setColor(QPalette::WindowText, Qt::darkRed);
    lblQueryError_->setPalette(errorColours);
    // A long message is cut where the row ends; its tooltip holds it whole.
    lblQueryError_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // Every edit restarts the timer, so parsing waits for a pause of kPauseMilliseconds in typing.
    tmrQuery_->setSingleShot(true);
    tmrQuery_->setInterval(kPauseMilliseconds);
    connect(tmrQuery_, &QTimer::timeout, this, &QuerySearchField::Search);
    connect(txtQuery_, &QLineEdit::textEdited, this, &QuerySearchField::QueryEdited);
    connect(txtQuery_, &QLineEdit::returnPressed, this, &QuerySearchField::ShowHit);
    // Without the filter, the field would consume the arrow and page keys itself.
    txtQuery_->installEventFilter(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(txtQuery_, 2);
    row->addWidget(lblQueryError_, 3);
}

// Selecting the old query lets the next keystroke replace it.
void QuerySearchField::TakeKeyboard() {
    txtQuery_->setFocus(Qt::ShortcutFocusReason);
    txtQuery_->selectAll();
}

FindResultsWindow* QuerySearchField::Results() const {
    return results_;
}

// Keys are taken only while the results list is shown. Returning true keeps them from moving the
// cursor in the field, and any other key goes on to the field.
bool QuerySearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtQuery_ || event->type() != QEvent::KeyPress || results_ == nullptr ||
        !results_->isVisible()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Down:
        results_->MoveSelection(1);
        return true;
    case Qt::Key_Up:
        results_->MoveSelection(-1);
        return true;
    case Qt::Key_PageDown:
        results_->MoveSelection(kRowsPerPage);
        return true;
    case Qt::Key_PageUp:
        results_->MoveSelection(-kRowsPerPage);
        return true;
    case Qt::Key_Escape:
        results_->close();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void QuerySearchField::QueryEdited() {
    // An edit cancels a hit wanted by an earlier Enter, so the end of the new search chooses
    // nothing by itself.
    showHitAtEnd_ = false;
    tmrQuery_->start();
}

void QuerySearchField::Search() {
    // ShowHit can call this while the timer is pending; stopping the timer keeps the same text
    // from being searched twice.
    tmrQuery_->stop();
    const QString text = txtQuery_->text();
    lblQueryError_->clear();
    lblQueryError_->setToolTip({});
    // A blank query starts nothing and leaves a list already shown as it is.
    if (text.trimmed().isEmpty()) {
        return;
    }
    std::variant<Query, QueryError> parsed = ParseQuery(text.toStdString());
    if (const auto* error = std::get_if<QueryError>(&parsed)) {
        const QString message = QString::fromStdString(error->message);
        lblQueryError_->setText(message);
        lblQueryError_->setToolTip(PlainToolTip(message));
        return;
    }
    // The window is created once and reused by every later search.
    if (results_ == nullptr) {
        results_ = finder_.NewResultsWindow();
        // The keyboard stays in the field while the list fills, and the list stays over the
        // main window that has it.
        results_->setWindowFlag(Qt::Tool);
        results_->setAttribute(Qt::WA_ShowWithoutActivating);
        connect(results_, &FindResultsWindow::SearchEnded, this, [this] {
            // exchange reads and clears the flag in one step, so one Enter chooses at most one
            // hit.
            if (std::exchange(showHitAtEnd_, false)) {
                results_->ChooseHit();
            }
        });
    }
    // The window keeps its x position, and its top goes half a field height below the field's
    // bottom edge.
    if (!results_->isVisible()) {
        // Below the field, so the query stays in sight as it is typed.
        results_->move(results_->x(), mapToGlobal(QPoint(0, height())).y() + height() / 2);
        results_->show();
        // Where the platform gives a window shown the keyboard anyway, it comes back at once.
        window()->activateWindow();
    }
    results_->Start(catalogue_.Paths(),
                    std::make_shared<const Query>(std::move(std::get<Query>(parsed))));
}

void QuerySearchField::ShowHit() {
    // A pending timer means the text has changed since the last search; searching now makes Enter
    // act on what is typed.
    if (tmrQuery_->isActive()) {
        Search();
    }
    if (results_ == nullptr) {
        return;
    }
    // When ChooseHit fails while the search still runs, the choice waits for SearchEnded; if it
    // fails after the search has ended, Enter does nothing more.
    if (!results_->ChooseHit() && results_->Searching()) {
        showHitAtEnd_ = true;
    }
}

} // namespace kartotex
