#include "gui/store/CatalogueController.h"

#include "core/browse/FormatSize.h"
#include "core/store/LoadCd.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/Form8.h"
#include "gui/browse/RecordBrowser.h"

#include <QComboBox>

namespace kartotex {

QString RecordSummary(const Record& record) {
    return QString::number(record.tree.NodeCount()) + QStringLiteral(" objektů načteno (") +
           QString::fromStdString(FormatSize(record.items.CdDataLength())) + QStringLiteral(" )  ");
}

CatalogueController::CatalogueController(AppContext& context, Record& record,
                                         const FileTypeTable& fileTypes, RecordBrowser& browser,
                                         QComboBox* cmbCdList, Form8& progress, QWidget* window)
    : QObject(window), context_(context), record_(record), fileTypes_(fileTypes), browser_(browser),
      cmbCdList_(cmbCdList), progress_(progress), window_(window),
      paths_(CataloguePathsIn(context.dataHome.toStdString())) {
    connect(cmbCdList_, &QComboBox::activated, this, &CatalogueController::RecordSelected);
}

void CatalogueController::LoadCdList() {
    CdListReadResult list = ReadCdList(paths_.listFile);
    CdTable_ = std::move(list.entries);
    QStringList names;
    names.reserve(static_cast<qsizetype>(CdTable_.size()));
    for (const CdEntry& entry : CdTable_) {
        names.append(QString::fromStdString(entry.name));
    }
    {
        const QSignalBlocker quiet(cmbCdList_);
        cmbCdList_->clear();
        cmbCdList_->addItems(names);
        cmbCdList_->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
    emit CdListLoaded(names);
    if (list.damaged && !listDamageReported_) {
        listDamageReported_ = true;
        context_.prompt.Message(window_, {QString::fromUtf8(kDamagedListMessage),
                                          QStringLiteral("Chyba"), QMessageBox::Warning});
    }
    if (!names.isEmpty()) {
        RecordSelected();
    }
}

void CatalogueController::RecordSelected() {
    const std::string chosen = cmbCdList_->currentText().toStdString();
    const std::size_t found = FindCdEntry(CdTable_, chosen);
    if (found < CdTable_.size()) {
        CurrentCd_ = CdTable_[found];
    }
    LoadCd();
}

void CatalogueController::LoadCd() {
    if (cmbCdList_->count() == 0 || cmbCdList_->currentIndex() < 0) {
        return;
    }
    progress_.Begin(QStringLiteral("Načítám..."));
    browser_.BeginRebuild();
    const LoadCdResult result =
        kartotex::LoadCd(paths_.dataFile, CurrentCd_, fileTypes_, record_,
                         [this](int percent) { progress_.SetProgress(percent); });
    browser_.EndRebuild();
    progress_.End();
    emit SummaryChanged(RecordSummary(record_));
    emit StatusChanged(QStringLiteral("Záznam načten..."));
    browser_.ShowFolderRoot();
    if (result.damaged) {
        context_.prompt.Message(window_, {QString::fromUtf8(kDamagedRecordMessage),
                                          QStringLiteral("Chyba"), QMessageBox::Warning});
    }
}

} // namespace kartotex
