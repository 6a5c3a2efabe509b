#pragma once
// The rows of a scan, made apart from its walk: the walk, busy with the file system, tells what
// it found in walk order, in batches, and a builder on another thread appends the rows and tree
// nodes to the record meanwhile, so that a scan keeps two cores busy. When the scan reads tags,
// the walk hands some of the files it opened to the builder, which reads them before it makes
// their rows.

#include "core/base/BatchPipeline.h"
#include "core/base/FileBytes.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/scan/DateText.h"
#include "core/store/Record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace kartotex {

// The MP3 tag texts of a file, in the order of Mp3Info.
using TagTexts = std::array<std::string, 6>;

class FileTagReader;

// One step of the walk that changes the record.
struct RowOrder {
    enum class Kind : std::uint8_t {
        EnterFolder, // the rows that follow lie in the folder at `text`, until its LeaveFolder
        LeaveFolder,
        AddFolder, // a row named `text`, at `row`, placed relative to `relativeRow`
        AddFile,   // the same for a file; its tags follow its name in the text when it has some,
                   // or are read by the builder when it is one of the batch's files to read
        SetSize,   // the folder at `row` holds `size` bytes
    };
    Kind kind = Kind::AddFile;
    bool firstSibling = false; // relationship "0"; else "4"
    bool statted = false;      // statx reported `mask` and the times
    bool hasTags = false;
    bool readByBuilder = false; // the file is the batch's next file to read
    std::array<std::uint16_t, 6> tagLengths{};
    std::uint32_t mask = 0;
    std::size_t row = 0;
    std::size_t relativeRow = 0;
    std::uint64_t size = 0;
    std::size_t textAt = 0;
    std::size_t textLength = 0;
    std::int64_t birthTime = 0;
    std::int64_t accessTime = 0;
    std::int64_t modifyTime = 0;
};

// A kept file the walk opened and left to the builder to read, with its AddFile order.
struct FileToRead {
    FileDescriptor file; // none when it could not be opened
    std::uint64_t length = 0;
};

// Orders in walk order, their texts one after another in one block.
struct RowBatch {
    std::vector<RowOrder> orders;
    std::string text;
    std::vector<FileToRead> filesToRead; // in the order of their AddFile orders

    void EnterFolder(std::string_view path);
    void LeaveFolder();
    // An AddFolder or AddFile order with its name; `info` is what statx reported, if it ran.
    void AddRow(RowOrder::Kind kind, std::size_t row, std::size_t relativeRow, bool firstSibling,
                std::string_view name, std::uint64_t size, const struct statx* info,
                const TagTexts* tags);
    // Leaves the file of the last AddFile order to the builder to read for its tags.
    void ReadByBuilder(FileDescriptor file, std::uint64_t length);
    void SetSize(std::size_t row, std::uint64_t size);

    void Clear();
    bool Empty() const { return orders.empty(); }
};

// Carries out the orders on the record, on the thread that calls it.
class ScanRowBuilder final {
  public:
    // `tagReader` reads the files left to the builder; none when none are.
    ScanRowBuilder(Record& record, const FileTypeTable& fileTypes, FileTagReader* tagReader)
        : record_(record), fileTypes_(fileTypes), tagReader_(tagReader) {}

    // Reads the batch's files to read, closing each, and makes its rows.
    void Build(RowBatch& batch);
    // Rows whose name the catalogue cannot hold as it reads, so it is stored with "?".
    std::size_t changedNames() const { return changedNames_; }

  private:
    void AddRow(const RowOrder& order, std::string_view text, const TagTexts* readTags);

    Record& record_;
    const FileTypeImages fileTypes_;
    FileTimeTexts timeTexts_;
    FileTagReader* tagReader_;
    CdItem item_; // the row being made: one for the walk, so its texts keep their buffers
    std::vector<std::string> folders_;
    std::size_t changedNames_ = 0;
};

// The walk's end of the builder: batches filled here are built on the builder's thread, in
// order; without a thread to start, each is built when sent.
class ScanRowPipeline final {
  public:
    // `tagReader` is the builder's, for the files left to it.
    ScanRowPipeline(Record& record, const FileTypeTable& fileTypes, FileTagReader* tagReader);

    // The batch the walk adds its orders to.
    RowBatch& batch() { return pipeline_.batch(); }
    // Sends the batch on once it holds enough orders or files to read.
    void SendWhenFull();
    // Sends what is left and waits until every order is built; the record is the caller's again.
    // Returns the count of changed names.
    std::size_t Finish();

  private:
    ScanRowBuilder builder_;
    BatchPipeline<RowBatch> pipeline_; // after the builder, so it stops before the builder goes
};

} // namespace kartotex
