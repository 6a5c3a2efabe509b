/*
 * Shows the space figures of the whole catalogue or of one stored record. Open fills the scope box
 * and runs Gather, which reads the figures on a worker into statistics_; ShowFigures then puts
 * them into the chart and into a list of sections. The scope box's first entry carries no data,
 * which Gather takes as the whole catalogue; each record's entry carries its name as data.
 * ExportCsv writes what statistics_ holds, that is, the figures last gathered.
 */
#include "gui/space/StatisticsWindow.h"

#include "core/app/CatalogueSpace.h"
#include "core/app/Messages.h"
#include "core/app/SpaceReport.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/CentreOnWindow.h"
#include "gui/shared/CoreText.h"
#include "gui/shared/Form8.h"
#include "gui/shared/NamedWidgets.h"
#include "gui/shared/OutcomeMessage.h"
#include "gui/space/GroupChart.h"
#include "platform/LocalPath.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kartotex {
namespace {

// Adds a top-level row whose heading spans all three columns in bold; the entries of that section
// hang below it.
QTreeWidgetItem* Section(QTreeWidget* list, const char* heading) {
    auto* item = new QTreeWidgetItem(list, {QString::fromUtf8(heading)});
    item->setFirstColumnSpanned(true);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    return item;
}

// The size column is right-aligned so that figures line up; the record column stays empty when no
// record is given.
void Entry(QTreeWidgetItem* section, const QString& name, const QString& size,
           const QString& record = {}) {
    auto* item = new QTreeWidgetItem(section, {name, size, record});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

StatisticsWindow::StatisticsWindow(AppContext& context, Form8& progress,
                                   const FileTypeTable& fileTypes, QWidget* parent)
    : QDialog(parent, Qt::Window), context_(context), progress_(progress), fileTypes_(fileTypes),
      cmbScope_(Named(new QComboBox(this), "cmbScope")), picChart_(new GroupChart(this)),
      lstFigures_(Named(new QTreeWidget(this), "lstFigures")) {
    setObjectName(QStringLiteral("Statistics"));
    setWindowTitle(QStringLiteral("Statistika"));
    auto* cmdExport =
        Named(new QPushButton(QStringLiteral("&Exportovat CSV..."), this), "cmdExport");
    auto* cmdClose = Named(new QPushButton(QStringLiteral("&Zavřít"), this), "cmdClose");
    cmdExport->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    lstFigures_->setColumnCount(3);
    lstFigures_->setHeaderLabels(
        {QStringLiteral("Položka"), QStringLiteral("Velikost"), QStringLiteral("Záznam")});
    lstFigures_->setUniformRowHeights(true);
    lstFigures_->header()->resizeSection(0, 420);
    lstFigures_->header()->resizeSection(1, 130);
    auto* scope = new QHBoxLayout;
    auto* caption = MakeLabel(this, "lblScope", QStringLiteral("&Co:"));
    caption->setBuddy(cmbScope_);
    scope->addWidget(caption);
    scope->addWidget(cmbScope_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdClose);
    auto* column = new QVBoxLayout(this);
    column->addLayout(scope);
    column->addWidget(picChart_);
    column->addWidget(lstFigures_, 1);
    column->addLayout(buttons);
    // activated fires only on the user's choice, not on setCurrentIndex, so Open calls Gather
    // itself.
    connect(cmbScope_, &QComboBox::activated, this, &StatisticsWindow::Gather);
    connect(cmdExport, &QPushButton::clicked, this, &StatisticsWindow::ExportCsv);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    resize(820, 640);
}

void StatisticsWindow::Open(const std::string& record) {
    cmbScope_->clear();
    cmbScope_->addItem(QStringLiteral("Celý katalog"));
    for (const CdEntry& entry : ReadRecordList(context_.Files().catalogue).entries) {
        cmbScope_->addItem(Utf8Text(entry.name), Utf8Text(entry.name));
    }
    // findData gives -1 for a name not in the box; clamping to 0 then falls back to the whole
    // catalogue.
    const int chosen = record.empty() ? 0 : cmbScope_->findData(Utf8Text(record));
    cmbScope_->setCurrentIndex(std::max(chosen, 0));
    ShowCentredOnParent(*this);
    cmbScope_->setFocus();
    Gather();
}

void StatisticsWindow::Gather() {
    const CataloguePaths paths = context_.Files().catalogue;
    const QVariant chosen = cmbScope_->currentData();
    // The whole catalogue's entry has no data, so its QVariant is invalid and no single record is
    // asked for.
    const std::optional<std::string> only =
        chosen.isValid() ? std::optional(chosen.toString().toStdString()) : std::nullopt;
    progress_.Begin(QStringLiteral("Počítám statistiku..."));
    CatalogueSpace found;
    const std::function<void(int)> report = PacedProgress(progress_);
    const Outcome ran =
        RunInBackground([&] { found = GatherCatalogueSpace(paths, fileTypes_, only, report); });
    progress_.End();
    if (!ran.ok) {
        ShowOutcome(context_.prompt, this, ran);
        // A failed run empties the figures, so the window never shows those of the previous scope
        // under the new one.
        found = CatalogueSpace{};
    }
    // Problems with single records show as warnings; whatever figures were gathered are shown all
    // the same.
    for (const std::string& problem : found.problems) {
        context_.prompt.Message(
            this, {QString::fromStdString(problem), QStringLiteral("Chyba"), QMessageBox::Warning});
    }
    statistics_ = std::move(found.statistics);
    ShowFigures();
}

void StatisticsWindow::ShowFigures() {
    picChart_->SetFigures(statistics_.groups);
    lstFigures_->clear();
    QTreeWidgetItem* totals = Section(lstFigures_, messages::kStatsBytes);
    Entry(totals, QString::fromUtf8(messages::kStatsFiles), QString::number(statistics_.files));
    Entry(totals, QString::fromUtf8(messages::kStatsFolders), QString::number(statistics_.folders));
    Entry(totals, QString::fromUtf8(messages::kStatsBytes), SizeText(statistics_.bytes));
    // The largest folders and the largest files share one layout of path, size and record.
    // Pointers keep the initializer list from copying the vectors.
    for (const auto& [heading, places] :
         {std::pair{messages::kStatsLargestFolders, &statistics_.largestFolders},
          std::pair{messages::kStatsLargestFiles, &statistics_.largestFiles}}) {
        QTreeWidgetItem* section = Section(lstFigures_, heading);
        for (const PlaceInRecord& place : *places) {
            Entry(section, Utf8Text(place.path), SizeText(place.bytes), Utf8Text(place.record));
        }
    }
    for (const auto& [heading, file] : {std::pair{messages::kStatsOldest, &statistics_.oldest},
                                        std::pair{messages::kStatsNewest, &statistics_.newest}}) {
        QTreeWidgetItem* section = Section(lstFigures_, heading);
        // file points to an optional; when it is empty the section stays without an entry.
        if (*file) {
            Entry(section, Utf8Text((*file)->path), Utf8Text((*file)->modified),
                  Utf8Text((*file)->record));
        }
    }
    QTreeWidgetItem* records = Section(lstFigures_, messages::kStatsRecords);
    for (const RecordSpace& space : statistics_.records) {
        Entry(records, Utf8Text(space.name), SizeText(space.bytes));
    }
    QTreeWidgetItem* media = Section(lstFigures_, messages::kStatsMedia);
    for (const RecordSpace& space : statistics_.mediaByFree) {
        // The capacity is added after the free space only when it is known, e.g. "5 Mb" followed
        // by the kStatsFreeOf text and "10 Mb".
        Entry(media, Utf8Text(space.name),
              SizeText(*space.freeBytes) +
                  (space.capacity
                       ? QStringLiteral(" ") + QString::fromUtf8(messages::kStatsFreeOf) +
                             QStringLiteral(" ") + SizeText(*space.capacity)
                       : QString()));
    }
    // A QTreeWidget shows its items collapsed; expanding them all shows every section's entries at
    // once.
    lstFigures_->expandAll();
}

void StatisticsWindow::ExportCsv() {
    const SaveFileAnswer answer =
        context_.prompt.ChooseSaveFile(this, {QStringLiteral("Exportovat statistiku"),
                                              QStringLiteral("statistika.csv"),
                                              {QStringLiteral("Tabulka CSV (*.csv)")}});
    // An empty path ends the export without writing anything.
    if (answer.path.isEmpty()) {
        return;
    }
    const KeptFiles kept{context_.Files(), SettingsFolder()};
    const Outcome written = ExportSpaceCsv(kept, statistics_, LocalPath(answer.path));
    if (!written.ok) {
        ShowOutcome(context_.prompt, this, written);
    }
}

} // namespace kartotex
