/*
 * Carries the walk's rows to the thread that builds them. The walker fills a RowBatch with orders
 * whose texts (folder paths, names, tags) lie end to end in one string. ScanRowBuilder::Build
 * replays the orders in sequence, keeping a stack of folder locations that EnterFolder pushes and
 * LeaveFolder pops. ScanRowPipeline sends a batch once it holds enough orders or enough open
 * files. Files left to the builder travel as descriptors beside their orders and are read on its
 * thread.
 */
#include "core/scan/ScanRows.h"

#include "core/base/Cp1250.h"
#include "core/base/PictureIndex.h"
#include "core/scan/FileDates.h"
#include "core/scan/FileTagReader.h"

#include <utility>

namespace kartotex {
namespace {

// Orders a batch holds before it is sent: enough that handing it over costs little.
constexpr std::size_t kOrdersPerBatch = 4096;
// Files a batch leaves to the builder to read, each open until then: few enough that the batches
// on their way hold a few hundred descriptors at most.
constexpr std::size_t kFilesToReadPerBatch = 32;

} // namespace

void RowBatch::EnterFolder(std::string_view path) {
    RowOrder order;
    order.kind = RowOrder::Kind::EnterFolder;
    // Offsets rather than views are stored, because later appends can move the text block.
    order.textAt = text.size();
    order.textLength = path.size();
    text.append(path);
    orders.push_back(order);
}

void RowBatch::LeaveFolder() {
    RowOrder order;
    order.kind = RowOrder::Kind::LeaveFolder;
    orders.push_back(order);
}

void RowBatch::AddRow(RowOrder::Kind kind, std::size_t row, std::size_t relativeRow,
                      bool firstSibling, std::string_view name, std::uint64_t size,
                      const struct statx* info, const TagTexts* tags) {
    RowOrder order;
    order.kind = kind;
    order.row = row;
    order.relativeRow = relativeRow;
    order.firstSibling = firstSibling;
    order.size = size;
    order.textAt = text.size();
    order.textLength = name.size();
    text.append(name);
    if (info != nullptr) {
        order.statted = true;
        order.mask = info->stx_mask;
        order.birthTime = info->stx_btime.tv_sec;
        order.accessTime = info->stx_atime.tv_sec;
        order.modifyTime = info->stx_mtime.tv_sec;
    }
    if (tags != nullptr) {
        order.hasTags = true;
        for (std::size_t i = 0; i < tags->size(); ++i) {
            // Each tag length is cut to 16 bits and only that many bytes are appended, so AddRow
            // in the builder finds every following field at the offset it computes.
            order.tagLengths[i] = static_cast<std::uint16_t>((*tags)[i].size());
            text.append((*tags)[i], 0, order.tagLengths[i]);
        }
    }
    orders.push_back(order);
}

void RowBatch::ReadByBuilder(FileDescriptor file, std::uint64_t length) {
    // Marks the order AddRow just pushed. filesToRead keeps the same order as the marked orders,
    // and Build pairs them by a running index.
    orders.back().readByBuilder = true;
    filesToRead.push_back({std::move(file), length});
}

void RowBatch::SetSize(std::size_t row, std::uint64_t size) {
    RowOrder order;
    order.kind = RowOrder::Kind::SetSize;
    order.row = row;
    order.size = size;
    orders.push_back(order);
}

// Empties the batch so it can be filled again.
void RowBatch::Clear() {
    orders.clear();
    text.clear();
    filesToRead.clear();
}

void ScanRowBuilder::Build(RowBatch& batch) {
    std::size_t nextToRead = 0;
    for (const RowOrder& order : batch.orders) {
        const std::string_view text(batch.text.data() + order.textAt, order.textLength);
        switch (order.kind) {
        case RowOrder::Kind::EnterFolder:
            folders_.emplace_back(text);
            break;
        case RowOrder::Kind::LeaveFolder:
            folders_.pop_back();
            break;
        case RowOrder::Kind::AddFolder:
        case RowOrder::Kind::AddFile:
            // The n-th marked order takes the n-th queued file. The descriptor moves into a local
            // so the batch no longer holds it after this row.
            if (order.readByBuilder) {
                FileToRead& toRead = batch.filesToRead[nextToRead++];
                const FileDescriptor file = std::move(toRead.file);
                AddRow(order, text, tagReader_->Read(file.get(), toRead.length, text));
            } else {
                AddRow(order, text, nullptr);
            }
            break;
        case RowOrder::Kind::SetSize:
            record_.items.SetSize(order.row, order.size);
            break;
        }
    }
}

void ScanRowBuilder::AddRow(const RowOrder& order, std::string_view name,
                            const TagTexts* readTags) {
    CdItem& item = item_;
    const bool isFile = order.kind == RowOrder::Kind::AddFile;
    item.key = ItemKey(order.row);
    item.actualName.assign(name);
    item.displayText.assign(name);
    item.location.assign(folders_.back());
    item.comment.assign("-");
    item.relationship.assign(order.firstSibling ? kFirstSibling : kLastChild);
    if (order.firstSibling) {
        // A first sibling goes beside row relativeRow, whose key is computed from its number. A
        // last child copies the key already stored in its appended parent row.
        item.parentKey = ItemKey(order.relativeRow);
    } else {
        item.parentKey.assign(record_.items[order.relativeRow].key());
    }
    item.isFile = isFile;
    item.size = order.size;
    // The item is reused from row to row, so the previous row's dates are cleared before only the
    // reported ones are set.
    for (std::string* text : {&item.created, &item.accessed, &item.modified}) {
        text->clear();
    }
    if (order.statted) {
        // A statx rebuilt from the stored mask and seconds is enough for SetFileDates, which reads
        // only these fields.
        struct statx info {};
        info.stx_mask = order.mask;
        info.stx_btime.tv_sec = order.birthTime;
        info.stx_atime.tv_sec = order.accessTime;
        info.stx_mtime.tv_sec = order.modifyTime;
        SetFileDates(item, info, timeTexts_);
    }
    // Stored tags follow the name in the text block, and offsets are taken from name.data(), which
    // points at textAt. Example: a name at 100 with length 8 and tag lengths 5 and 3 put the title
    // at 108 and the artist at 113.
    std::size_t tagAt = order.textAt + order.textLength;
    std::string* tags[] = {&item.mp3.Title,   &item.mp3.Artist, &item.mp3.Album,
                           &item.mp3.Comment, &item.mp3.Year,   &item.mp3.Genre};
    for (std::size_t i = 0; i < std::size(tags); ++i) {
        // Tags read on this thread take the place of any stored in the batch.
        if (readTags != nullptr) {
            tags[i]->assign((*readTags)[i]);
            continue;
        }
        const std::size_t length = order.hasTags ? order.tagLengths[i] : 0;
        tags[i]->assign(name.data() + (tagAt - order.textAt), length);
        tagAt += length;
    }
    if (isFile) {
        item.image = item.selectedImage = fileTypes_.Of(name);
    } else {
        item.image = kClosedFolderImage;
        item.selectedImage = kOpenFolderImage;
    }
    if (!Cp1250FieldHoldsExactly(item.actualName)) {
        ++changedNames_;
    }
    record_.items.Append(item);
    if (order.firstSibling) {
        record_.tree.AddFirstSibling(order.row, order.relativeRow);
    } else {
        record_.tree.AddLastChild(order.row, order.relativeRow);
    }
}

ScanRowPipeline::ScanRowPipeline(Record& record, const FileTypeTable& fileTypes,
                                 FileTagReader* tagReader)
    : builder_(record, fileTypes, tagReader),
      pipeline_([this](RowBatch& batch) { builder_.Build(batch); }) {}

void ScanRowPipeline::SendWhenFull() {
    const RowBatch& batch = pipeline_.batch();
    // Either bound sends the batch, so open descriptors waiting for the builder never pile up
    // behind a long run of orders.
    if (batch.orders.size() >= kOrdersPerBatch ||
        batch.filesToRead.size() >= kFilesToReadPerBatch) {
        pipeline_.Send();
    }
}

std::size_t ScanRowPipeline::Finish() {
    pipeline_.Finish();
    return builder_.changedNames();
}

} // namespace kartotex
