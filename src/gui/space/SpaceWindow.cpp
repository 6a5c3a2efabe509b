/*
 * A modal window showing either a folder of one record or the catalogue's level, chosen by
 * folder_: a value is a folder row in record_, none means the records in catalogue_. Every change
 * of place, and every resize of the map, goes through LayOut, which rebuilds the tiles, the
 * breadcrumb and the status line. tileItems_ maps each tile index the view reports back to a row
 * or a record index, so it is rebuilt together with the tiles. The catalogue's sizes are read on
 * the first step above a record's root, and a record other than the main one is loaded into
 * ownRecord_; both are read on a worker under the progress window.
 */
#include "gui/space/SpaceWindow.h"

#include "core/app/Messages.h"
#include "core/browse/ItemPath.h"
#include "core/space/TreemapLayout.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/CentreOnWindow.h"
#include "gui/shared/CoreText.h"
#include "gui/shared/Form8.h"
#include "gui/shared/NamedWidgets.h"
#include "gui/shared/OutcomeMessage.h"
#include "gui/shared/PlainText.h"
#include "gui/space/GroupColours.h"
#include "gui/space/TreemapView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kartotex {
namespace {

// "volno 5 Mb z 10 Mb" for a medium whose space the scan read.
QString MediumSpace(const RecordSpace& space) {
    // Without a known free space the text stays empty even when the capacity is known; callers
    // test for the empty string.
    if (!space.freeBytes) {
        return {};
    }
    QString text = QStringLiteral("volno ") + SizeText(*space.freeBytes);
    if (space.capacity) {
        text += QStringLiteral(" z ") + SizeText(*space.capacity);
    }
    return text;
}

} // namespace

SpaceWindow::SpaceWindow(AppContext& context, Form8& progress, const FileTypeTable& fileTypes,
                         QWidget* parent)
    : QDialog(parent, Qt::Window), context_(context), progress_(progress), fileTypes_(fileTypes),
      groups_(fileTypes), lblPath_(MakeLabel(this, "lblPath")), picMap_(new TreemapView(this)),
      lblStatus_(MakeLabel(this, "lblStatus")) {
    setObjectName(QStringLiteral("SpaceMap"));
    setWindowTitle(QStringLiteral("Obsazení místa"));
    setWindowModality(Qt::ApplicationModal);
    auto* cmdUp = Named(new QPushButton(QStringLiteral("&Nahoru"), this), "cmdUp",
                        "O úroveň výš (Backspace)");
    auto* cmdClose = Named(new QPushButton(QStringLiteral("&Zavřít"), this), "cmdClose");
    for (QPushButton* button : {cmdUp, cmdClose}) {
        button->setAutoDefault(false); // Enter belongs to the map
        button->setFocusPolicy(Qt::TabFocus);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(cmdUp);
    top->addWidget(lblPath_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(MakeGroupLegend(this), 1);
    bottom->addWidget(cmdClose);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(picMap_, 1);
    column->addWidget(lblStatus_);
    column->addLayout(bottom);
    connect(cmdUp, &QPushButton::clicked, this, &SpaceWindow::GoUp);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(picMap_, &TreemapView::AreaChanged, this, &SpaceWindow::LayOut);
    connect(picMap_, &TreemapView::TileShown, this, &SpaceWindow::TellTile);
    connect(picMap_, &TreemapView::UpAsked, this, &SpaceWindow::GoUp);
    // The press is remembered before zooming because the zoom replaces the tiles, and a following
    // double-click must still choose what was first under the pointer. !folder_ marks whether that
    // was a record on the catalogue's level.
    connect(picMap_, &TreemapView::ZoomAsked, this, [this](std::size_t tile) {
        pressed_ = {tileItems_[tile], !folder_};
        ZoomInto(tile);
    });
    connect(picMap_, &TreemapView::TileChosen, this,
            [this](std::size_t tile) { Choose(tileItems_[tile], !folder_); });
    // pressed_ is set only by a press that zoomed, so a double-click before any such press chooses
    // nothing.
    connect(picMap_, &TreemapView::PressedTileChosen, this, [this] {
        if (pressed_) {
            Choose(pressed_->first, pressed_->second);
        }
    });
    resize(900, 640);
}

SpaceWindow::~SpaceWindow() = default;

// The main record and its name are kept apart from record_, so that zooming back in from the
// catalogue's level shows the main window's record again without loading it.
void SpaceWindow::Open(const Record& record, const std::string& recordName, std::size_t folder) {
    mainRecord_ = &record;
    mainName_ = recordName;
    ShowRecord(record, recordName);
    // Replaces the first root that ShowRecord picked with the folder asked for.
    folder_ = folder;
    ShowCentredOnParent(*this);
    picMap_->setFocus();
    // Laid out after the window is shown and focused, at the map's size as shown.
    LayOut();
}

void SpaceWindow::ShowRecord(const Record& record, const std::string& name) {
    record_ = &record;
    recordName_ = name;
    // A fresh SpaceTree is built for each record shown; it holds the bytes and file counts per row
    // that TellTile reads.
    space_ = std::make_unique<SpaceTree>(record);
    // A record without roots leaves folder_ empty, which shows the catalogue's level.
    folder_ = space_->Roots().empty() ? std::nullopt : std::optional(space_->Roots().front());
}

void SpaceWindow::LayOut() {
    // On a record, a null record_ stops the layout; on the catalogue's level, sizes not yet read
    // stop it. AreaChanged from a resize can arrive before Open or while a record is being
    // replaced.
    if (folder_ ? record_ == nullptr : !catalogue_) {
        return; // nothing read yet
    }
    if (folder_) {
        LayOutRecord();
    } else {
        LayOutCatalogue();
    }
    ShowBreadcrumb();
    // SetTiles has already selected the first outermost tile, so the status line describes it at
    // once.
    if (const std::optional<std::size_t> selected = picMap_->Selected()) {
        TellTile(*selected);
    } else {
        lblStatus_->clear();
    }
}

void SpaceWindow::LayOutRecord() {
    const QFontMetrics metrics(picMap_->font());
    // Levels go on while their tiles stay large enough to see; the depth only bounds a tree
    // that nests folders in folders without end.
    const TreemapOptions options{.maxDepth = 64,
                                 .minSide = 4,
                                 .header = static_cast<double>(metrics.height() + 2),
                                 .padding = 2};
    const TreemapRect area{0, 0, static_cast<double>(picMap_->width()),
                           static_cast<double>(picMap_->height())};
    // Each returned tile carries its row; the loop stores that row in tileItems_ at the same index
    // as the view's tile.
    const std::vector<TreemapTile> laid = LayOutTreemap(*space_, *folder_, area, options);
    std::vector<TreemapViewTile> tiles;
    tiles.reserve(laid.size());
    tileItems_.clear();
    tileItems_.reserve(laid.size());
    const double labelRoom = metrics.height() + 2.0;
    for (const TreemapTile& tile : laid) {
        const ItemView item = record_->items[tile.row];
        TreemapViewTile shown;
        shown.rect = QRectF(tile.rect.x, tile.rect.y, tile.rect.width, tile.rect.height);
        shown.depth = tile.depth;
        // Only folders zoom; a file's tile leads ZoomInto to the folder holding it.
        shown.canZoom = !item.isFile();
        shown.colour =
            item.isFile() ? GroupColour(groups_.Of(item.actualName())) : FolderColour(tile.depth);
        // A name is offered only to tiles wider than 24 pixels and at least one text line tall;
        // the view still drops a name that does not fit whole.
        if (tile.rect.width > 24 && tile.rect.height >= labelRoom) {
            shown.label = Utf8Text(item.actualName());
        }
        tiles.push_back(std::move(shown));
        tileItems_.push_back(tile.row);
    }
    picMap_->SetTiles(std::move(tiles));
}

void SpaceWindow::LayOutCatalogue() {
    const std::vector<RecordSpace>& records = catalogue_->records;
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    for (const RecordSpace& space : records) {
        sizes.push_back(space.bytes);
        total += space.bytes;
    }
    const TreemapRect area{0, 0, static_cast<double>(picMap_->width()),
                           static_cast<double>(picMap_->height())};
    // Squarify gives one rectangle per size, in order, so rects[i] belongs to records[i].
    const std::vector<TreemapRect> rects = Squarify(sizes, total, area);
    std::vector<TreemapViewTile> tiles;
    tileItems_.clear();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Records under 2 pixels on a side get no tile, so tile indexes and record indexes drift
        // apart; tileItems_ keeps the record index of each tile.
        if (rects[i].width < 2 || rects[i].height < 2) {
            continue;
        }
        const QString medium = MediumSpace(records[i]);
        // Depth 1 makes every record an outermost tile, so the view selects it first and the arrow
        // keys move among records. The label reads e.g. "Disk (volno 5 Mb z 10 Mb)".
        tiles.push_back({QRectF(rects[i].x, rects[i].y, rects[i].width, rects[i].height), 1,
                         RecordColour(),
                         Utf8Text(records[i].name) +
                             (medium.isEmpty() ? QString() : QStringLiteral(" (") + medium + ')'),
                         true});
        tileItems_.push_back(i);
    }
    picMap_->SetTiles(std::move(tiles));
}

void SpaceWindow::ShowBreadcrumb() {
    QStringList parts = {QStringLiteral("Katalog")};
    if (folder_) {
        std::vector<std::size_t> chain;
        // Climbs from the shown folder through Parent until kNone, so chain runs from the folder
        // up to its root; chain.back() is the root.
        for (std::size_t at = *folder_; at != ItemTree::kNone; at = record_->tree.Parent(at)) {
            chain.push_back(at);
        }
        // The root is shown under the record's stored name, or under the root item's display text
        // while the record is not stored.
        parts << (recordName_.empty() ? Utf8Text(record_->items[chain.back()].displayText())
                                      : Utf8Text(recordName_));
        // The folders below the root follow down to the shown one: chain {7, 3, 0} gives the
        // record's name, then the names of rows 3 and 7.
        for (auto it = chain.rbegin() + 1; it < chain.rend(); ++it) {
            parts << Utf8Text(record_->items[*it].actualName());
        }
    }
    lblPath_->setText(parts.join(QStringLiteral(" › ")));
}

void SpaceWindow::TellTile(std::size_t tile) {
    QString text;
    if (folder_) {
        // The tile index is turned into a row through tileItems_, so it must come from the current
        // tiles.
        const std::size_t row = tileItems_[tile];
        const ItemView item = record_->items[row];
        text = Utf8Text(ItemPathOnMedium(item)) + QStringLiteral("   ") +
               SizeText(space_->BytesOf(row));
        // A folder also tells how many files lie under it.
        if (!item.isFile()) {
            text += QStringLiteral(", souborů: ") + QString::number(space_->FilesOf(row));
        }
    } else {
        const RecordSpace& space = catalogue_->records[tileItems_[tile]];
        text = Utf8Text(space.name) + QStringLiteral("   ") + SizeText(space.bytes);
        if (const QString medium = MediumSpace(space); !medium.isEmpty()) {
            text += QStringLiteral(", médium: ") + medium;
        }
    }
    lblStatus_->setText(text);
    picMap_->setToolTip(PlainToolTip(text));
}

void SpaceWindow::ZoomInto(std::size_t tile) {
    // An index past the current tiles does nothing.
    if (tile >= tileItems_.size()) {
        return;
    }
    if (!folder_) {
        const std::string name = catalogue_->records[tileItems_[tile]].name;
        // The main record is matched by its name and shown from the main window's data, without
        // reading it again.
        if (mainRecord_ != nullptr && name == mainName_) {
            ShowRecord(*mainRecord_, mainName_);
        } else if (LoadStored(name)) {
            ShowRecord(ownRecord_, name);
        } else {
            return;
        }
        LayOut();
        return;
    }
    std::size_t row = tileItems_[tile];
    // A file leads to its folder; if that folder is the one already shown, nothing changes.
    if (record_->items[row].isFile()) {
        row = record_->tree.Parent(row);
    }
    if (row == *folder_) {
        return;
    }
    folder_ = row;
    LayOut();
}

void SpaceWindow::GoUp() {
    if (!folder_) {
        return;
    }
    const std::size_t parent = record_->tree.Parent(*folder_);
    // A root's parent is kNone. Going up from a root then takes the catalogue's level, reading its
    // sizes the first time; if that read fails, folder_ stays and the same folder is laid out
    // again.
    if (parent != ItemTree::kNone) {
        folder_ = parent;
    } else if (catalogue_ || ReadCatalogue()) {
        folder_.reset();
    }
    LayOut();
}

void SpaceWindow::Choose(std::size_t rowOrRecord, bool onCatalogue) {
    if (onCatalogue) {
        const std::string& name = catalogue_->records[rowOrRecord].name;
        // On the catalogue's level the whole record is chosen; the flag tells by name whether it
        // is the main window's record.
        emit ItemChosen(Utf8Text(name), ItemKey(0), mainRecord_ != nullptr && name == mainName_);
    } else {
        emit ItemChosen(Utf8Text(recordName_), std::string(record_->items[rowOrRecord].key()),
                        record_ == mainRecord_);
    }
    // Every choice closes the window, handing control back to the main window.
    close();
}

bool SpaceWindow::ReadCatalogue() {
    const CataloguePaths paths = context_.Files().catalogue;
    progress_.Begin(QStringLiteral("Zjišťuji velikosti záznamů..."));
    CatalogueSpace found;
    const std::function<void(int)> report = PacedProgress(progress_);
    const Outcome ran = RunInBackground(
        [&] { found = GatherCatalogueSpace(paths, fileTypes_, std::nullopt, report); });
    // The progress window is ended before any message, whether the work ran or not.
    progress_.End();
    if (!ran.ok) {
        ShowOutcome(context_.prompt, this, ran);
        return false;
    }
    // Problems with single records show as warnings one after another; the figures read are still
    // kept and shown.
    for (const std::string& problem : found.problems) {
        context_.prompt.Message(
            this, {QString::fromStdString(problem), QStringLiteral("Chyba"), QMessageBox::Warning});
    }
    catalogue_ = std::move(found.statistics);
    return true;
}

bool SpaceWindow::LoadStored(const std::string& name) {
    const CataloguePaths paths = context_.Files().catalogue;
    const RecordListRead list = ReadRecordList(paths);
    const std::size_t found = FindCdEntry(list.entries, name);
    // A position at or past the end means no stored record carries the name, and nothing has been
    // changed yet.
    if (found >= list.entries.size()) {
        ShowOutcome(context_.prompt, this, Outcome::Failure(messages::RecordNotFound(name)));
        return false;
    }
    space_.reset(); // it reads the record about to be replaced
    // record_ stays null until ShowRecord sets it after a successful load.
    record_ = nullptr;
    progress_.Begin(QStringLiteral("Načítám záznam..."));
    Outcome loaded;
    const std::function<void(int)> report = PacedProgress(progress_);
    const Outcome ran = RunInBackground([&] {
        ownRecord_.Clear();
        loaded = LoadRecord(paths, list.entries[found], fileTypes_, ownRecord_, report);
    });
    progress_.End();
    // A failed run shows its own outcome; a finished run shows the load's outcome only when that
    // carries a message.
    if (!ran.ok || !loaded.message.empty()) {
        ShowOutcome(context_.prompt, this, ran.ok ? loaded : ran);
    }
    return ran.ok;
}

} // namespace kartotex
