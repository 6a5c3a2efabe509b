/*
 * Lets the user pick how files count as the same (name and size, name only, or content
 * fingerprint) and lists the groups found across the stored records. Open places the window once
 * over its parent and then runs Search. Search reads the catalogue paths from the context and runs
 * FindDuplicates on a worker under the progress object. It then sums the wasted bytes into the
 * summary line and hands the groups to DuplicatesModel. Activating a row that holds a copy emits
 * CopyChosen with that copy's record name and item key.
 */
#include "gui/search/DuplicatesWindow.h"

#include "core/app/DuplicateSearch.h"
#include "core/app/Messages.h"
#include "core/base/SaturatingAdd.h"
#include "core/browse/FormatSize.h"
#include "gui/search/DuplicatesModel.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/CentreOnWindow.h"
#include "gui/shared/FitColumns.h"
#include "gui/shared/Form8.h"
#include "gui/shared/OutcomeMessage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kartotex {

// A window of its own, not a dialog, so that it does not stay above the main window.
DuplicatesWindow::DuplicatesWindow(AppContext& context, Form8& progress, QWidget* parent)
    : QDialog(parent, Qt::Window), context_(context), progress_(progress),
      model_(new DuplicatesModel(this)),
      optNameSize_(new QRadioButton(QStringLiteral("Podle jména a velikosti"), this)),
      optName_(new QRadioButton(QStringLiteral("Jen podle jména"), this)),
      optContent_(new QRadioButton(QStringLiteral("Podle obsahu (otisků)"), this)),
      lblSummary_(new QLabel(this)), lstDuplicates_(new QTreeView(this)) {
    setObjectName(QStringLiteral("DuplicatesWindow"));
    setWindowTitle(QStringLiteral("Duplicitní soubory"));
    optNameSize_->setObjectName(QStringLiteral("optNameSize"));
    // The three buttons share this window as parent, so Qt keeps them mutually exclusive; name and
    // size is the one checked at start.
    optNameSize_->setChecked(true);
    optName_->setObjectName(QStringLiteral("optName"));
    optContent_->setObjectName(QStringLiteral("optContent"));
    optContent_->setToolTip(QStringLiteral("Soubory se stejným otiskem obsahu; soubory bez "
                                           "otisku se jen spočítají"));
    auto* cmdSearch = new QPushButton(QStringLiteral("&Hledat"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    // Enter belongs to the list, which shows the copy it is on.
    cmdSearch->setAutoDefault(false);
    lblSummary_->setObjectName(QStringLiteral("lblSummary"));
    lstDuplicates_->setObjectName(QStringLiteral("lstDuplicates"));
    lstDuplicates_->setModel(model_);
    lstDuplicates_->setUniformRowHeights(true);
    lstDuplicates_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstDuplicates_->header()->resizeSection(0, 260);
    lstDuplicates_->header()->resizeSection(1, 320);

    auto* choices = new QHBoxLayout;
    choices->addWidget(optNameSize_);
    choices->addWidget(optName_);
    choices->addWidget(optContent_);
    choices->addStretch(1);
    choices->addWidget(cmdSearch);
    auto* column = new QVBoxLayout(this);
    column->addLayout(choices);
    column->addWidget(lstDuplicates_, 1);
    column->addWidget(lblSummary_);
    connect(cmdSearch, &QPushButton::clicked, this, &DuplicatesWindow::Search);
    connect(lstDuplicates_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // Copy yields null for an index that names no copy, so activating such a row emits
        // nothing.
        if (const DuplicateMember* copy = model_->Copy(index)) {
            emit CopyChosen(QString::fromStdString(copy->record), copy->key);
        }
    });
    resize(760, 480);
}

void DuplicatesWindow::Open() {
    // Centring only on the first showing keeps the window wherever the user moved it on later
    // openings.
    if (!shownBefore_) {
        shownBefore_ = true;
        if (parentWidget() != nullptr) {
            CentreOnWindow(*this, *parentWidget());
        }
    }
    lstDuplicates_->setFocus(); // the keyboard starts in the list
    show();
    raise();
    activateWindow();
    // Every opening searches afresh, so the list follows records stored since the last opening.
    Search();
}

void DuplicatesWindow::Search() {
    // Content wins over the other two; with neither of them checked the comparison falls back to
    // name and size.
    const DuplicateKey key = optContent_->isChecked() ? DuplicateKey::Content
                             : optName_->isChecked()  ? DuplicateKey::Name
                                                      : DuplicateKey::NameAndSize;
    const CataloguePaths paths = context_.Files().catalogue;
    progress_.Begin(QStringLiteral("Hledám duplicitní soubory..."));
    DuplicatesFound found;
    const std::function<void(int)> report = PacedProgress(progress_);
    // found is written by the worker and read only after RunInBackground has returned.
    const Outcome ran = RunInBackground([&] { found = FindDuplicates(paths, key, report); });
    progress_.End();
    if (!ran.ok) {
        // On failure any partial result is dropped, so after the error is shown the list empties
        // and the summary reads zero groups.
        found = DuplicatesFound{};
        ShowOutcome(context_.prompt, this, ran);
    }

    std::uint64_t wasted = 0;
    // Saturating addition: groups wasting 100 and 200 bytes give 300, and a sum past the range of
    // uint64 stays at its maximum instead of wrapping.
    for (const DuplicateGroup& group : found.groups) {
        wasted = SaturatingAdd(wasted, group.wastedBytes);
    }
    lblSummary_->setText(QStringLiteral("Skupin: ") + QString::number(found.groups.size()) +
                         QStringLiteral(", zbytečně zabráno: ") +
                         QString::fromStdString(FormatSize(wasted)).trimmed() +
                         (key == DuplicateKey::Content && found.withoutFingerprint > 0
                              ? QStringLiteral(". ") +
                                    QString::fromStdString(
                                        messages::FilesWithoutFingerprint(found.withoutFingerprint))
                              : QString()));
    // Moved only after the summary has read found.groups for its count and its sum.
    model_->SetGroups(std::move(found.groups));
    FitColumns(*lstDuplicates_, {DuplicatesModel::kSizeColumn});
    // Each problem reported by the search gets one warning of its own, after the list is filled.
    for (const std::string& problem : found.problems) {
        context_.prompt.Message(
            this, {QString::fromStdString(problem), QStringLiteral("Chyba"), QMessageBox::Warning});
    }
}

} // namespace kartotex
