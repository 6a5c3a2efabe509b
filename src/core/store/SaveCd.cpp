#include "core/store/SaveCd.h"

#include "core/base/Cp1250.h"
#include "core/base/FileBytes.h"
#include "core/base/FileChanges.h"
#include "core/base/Files.h"
#include "core/base/SaturatingAdd.h"
#include "core/base/TextRules.h"
#include "core/store/CdItemFormat.h"
#include "core/store/CdList.h"
#include "core/store/RowBatchWriter.h"
#include "core/store/StoredBlock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace kartotex {
namespace {

constexpr std::size_t kLargestPiece = 64000;

// The most bytes one transfer of CopyBlockInCountedPieces moves, so that the progress keeps up with
// it.
constexpr std::uint64_t kLargestTransfer = 128 * kLargestPiece;

// Passes a percentage on only when it changed, so a million rows make at most 101 calls.
class PercentReporter final {
  public:
    explicit PercentReporter(const ProgressCallback& progress) : progress_(progress) {}

    void operator()(std::uint64_t part, std::uint64_t whole) {
        if (!progress_ || whole == 0) {
            return;
        }
        const int percent = static_cast<int>(std::min(
            std::floor(static_cast<double>(part) * 100 / static_cast<double>(whole)), 100.0));
        if (percent != last_) {
            last_ = percent;
            progress_(percent);
        }
    }

  private:
    const ProgressCallback& progress_;
    int last_ = -1;
};

// Items are gathered into one buffer this large and written with one call each time it fills.
constexpr std::size_t kItemBuffer = std::size_t{4} << 20;

// Rows unchanged since the rows were read from (or saved to) a block of the data file being
// replaced are copied from it rather than written anew, in runs at least this long; shorter runs
// are written anew, which costs less than a copy call each.
constexpr std::uint64_t kShortestCopiedRun = 64 * 1024;

// The block the rows' stored bytes lie in, open for copying them.
struct ReusedBlock {
    int fd = -1;
    std::uint64_t offset = 0;
};

// Writes every row with a key at the file's position, copying runs of rows that lie in `reused`.
// Returns the bytes written, or none on a write failure.
std::optional<std::uint64_t> WriteItemsReusing(int fd, const ItemTable& items,
                                               const ReusedBlock& reused) {
    std::size_t capacity = kItemBuffer;
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t used = 0;
    std::uint64_t written = 0;
    const auto flush = [&] {
        const bool ok = WriteBytes(fd, std::string_view(buffer.get(), used));
        written += used;
        used = 0;
        return ok;
    };
    const auto format = [&](std::size_t row) {
        const ItemView item = items[row];
        const std::size_t bound = ItemDataBound(item);
        if (used + bound > capacity) {
            if (!flush()) {
                return false;
            }
            if (bound > capacity) { // an item of huge texts
                capacity = bound;
                buffer = std::make_unique_for_overwrite<char[]>(capacity);
            }
        }
        used = static_cast<std::size_t>(WriteCdItem(buffer.get() + used, item) - buffer.get());
        return true;
    };
    // Rows [runFirst, runEnd) lie one after another in the reused block, from runOffset on.
    std::size_t runFirst = 0;
    std::size_t runEnd = 0;
    std::uint64_t runOffset = 0;
    std::uint64_t runLength = 0;
    const auto endRun = [&] {
        if (runLength == 0) {
            return true;
        }
        bool ok = true;
        if (runLength < kShortestCopiedRun) {
            for (std::size_t row = runFirst; row < runEnd && ok; ++row) {
                ok = items[row].key().empty() || format(row);
            }
        } else {
            ok = flush() &&
                 ::lseek(reused.fd, static_cast<off_t>(reused.offset + runOffset), SEEK_SET) >= 0 &&
                 CopyBytesWithWriteBack(reused.fd, fd, runLength);
            written += runLength;
        }
        runLength = 0;
        return ok;
    };
    for (std::size_t row = 0; row < items.ItemCount(); ++row) {
        if (!items[row].key().empty()) {
            const ItemTable::StoredBytes stored = items.StoredBytesOf(row);
            if (stored.length != 0) {
                if (runLength == 0 || runOffset + runLength != stored.offset) {
                    if (!endRun()) {
                        return std::nullopt;
                    }
                    runFirst = row;
                    runOffset = stored.offset;
                }
                runLength += stored.length;
                runEnd = row + 1;
            } else if (!endRun() || !format(row)) {
                return std::nullopt;
            }
        }
    }
    if (!endRun() || !flush()) {
        return std::nullopt;
    }
    return written;
}

// The whole content of an open file of `size` bytes, false when it cannot be read.
bool ReadContent(const FileDescriptor& file, std::uint64_t size, std::string& content) {
    content.resize(static_cast<std::size_t>(size));
    return ReadBytesAt(file.get(), content.data(), content.size(), 0);
}

// The line ends and empty lines after the list file's last entry: readers ignore them, but an
// entry written after them would not be read, so a new entry takes their place.
std::size_t TrailingLineEnds(std::string_view listBytes) {
    const std::size_t kept = listBytes.find_last_not_of("\r\n");
    return kept == std::string_view::npos ? listBytes.size() : listBytes.size() - kept - 1;
}

// The data file's copy with the record's new block in place of the stored one at the 0-based
// `offset` of `length` bytes. Returns the new block's length, or none on a failure.
std::optional<std::uint64_t> WriteDataCopy(const CataloguePaths& paths, const ItemTable& items,
                                           std::uint64_t offset, std::uint64_t length,
                                           PercentReporter& report,
                                           std::optional<StoredBlock>& writtenBlock) {
    const FileDescriptor data(::open(paths.dataFile.c_str(), O_RDONLY | O_CLOEXEC));
    FileDescriptor copy(
        ::open(paths.dataCopy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    std::uint64_t dataSize = 0;
    if (!copy.valid() || !RegularFileSize(data, dataSize) || offset + length > dataSize) {
        return std::nullopt;
    }
    const std::uint64_t newTotal =
        dataSize - length + static_cast<std::uint64_t>(items.CdDataLength());
    // The rows' stored bytes are the block's only while the data file is the one they were
    // read from or saved to, untouched since.
    std::optional<ReusedBlock> reused;
    if (items.storedBlock() && items.storedBlock() == BlockInFile(data, offset, length)) {
        reused = ReusedBlock{data.get(), offset};
    }
    const bool headCopied = CopyBlockInCountedPieces(
        data.get(), copy.get(), offset, [&](std::uint64_t copied) { report(copied, newTotal); });
    const std::optional<std::uint64_t> written = !headCopied ? std::nullopt
                                                 : reused
                                                     ? WriteItemsReusing(copy.get(), items, *reused)
                                                     : WriteRowsInBatches(copy.get(), items, {});
    if (!written) {
        return std::nullopt;
    }
    const std::uint64_t rest = offset + length;
    const std::uint64_t restStart = rest + 1;
    const bool restCopied = ::lseek(data.get(), static_cast<off_t>(rest), SEEK_SET) >= 0 &&
                            CopyBlockInCountedPieces(
                                data.get(), copy.get(), dataSize - rest, [&](std::uint64_t copied) {
                                    report(restStart + copied + 1, newTotal + 2);
                                });
    if (!restCopied || filechanges::Sync(copy.get()) != 0) {
        return std::nullopt;
    }
    writtenBlock = BlockInFile(copy, offset, *written);
    if (!copy.Close()) {
        return std::nullopt;
    }
    return written;
}

// The list file's lines with the saved entry's length and item count, and the positions of the
// entries whose blocks follow it moved by the change of its length. Changed numbers are digits
// alone; every other line stays as it was, also the position of an entry that is not a whole
// number, which names no block.
std::string RewrittenList(const std::vector<std::string_view>& lines,
                          const std::vector<CdEntry>& entries, std::size_t saved,
                          std::int64_t newLength, std::int64_t itemCount) {
    const std::int64_t position = entries[saved].position;
    const std::int64_t moveBy = newLength - entries[saved].length;
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string entryLines[4];
        for (std::size_t line = 0; line < 4; ++line) {
            entryLines[line] = std::string(lines[4 * i + line]);
        }
        const bool follows =
            entries[i].position > position || (entries[i].position == position && i > saved);
        if (i == saved) {
            entryLines[2] = WholeNumberText(newLength);
            entryLines[3] = WholeNumberText(itemCount);
        } else if (follows) {
            entryLines[1] = WholeNumberText(SaturatingAdd(entries[i].position, moveBy));
        }
        for (const std::string& line : entryLines) {
            out += line;
            out += kLineEnd;
        }
    }
    return out;
}

} // namespace

bool CopyBlockInCountedPieces(int sourceFd, int targetFd, std::uint64_t count,
                              const std::function<void(std::uint64_t copied)>& beforePiece) {
    // The pieces are told to the progress as they come; their bytes move in large transfers.
    std::uint64_t remaining = count;
    std::uint64_t copied = 0;
    std::uint64_t pending = 0;
    while (remaining > 0) {
        std::size_t piece = 1;
        for (const std::size_t size : {kLargestPiece, std::size_t{32000}, std::size_t{1000}}) {
            if (remaining >= size) {
                piece = size;
                break;
            }
        }
        if (piece == 1) {
            // The single bytes are copied in one transfer; the progress still hears of each.
            piece = static_cast<std::size_t>(remaining);
            for (std::size_t byte = 0; beforePiece && byte < piece; ++byte) {
                beforePiece(copied + byte);
            }
        } else if (beforePiece) {
            beforePiece(copied);
        }
        copied += piece;
        remaining -= piece;
        pending += piece;
        if (pending >= kLargestTransfer || remaining == 0) {
            if (!CopyBytesWithWriteBack(sourceFd, targetFd, pending)) {
                return false;
            }
            pending = 0;
        }
    }
    return true;
}

SaveOutcome StoreNewRecord(const CatalogueLock& /*held*/, const CataloguePaths& paths,
                           const std::string& name, const ItemTable& items,
                           const ProgressCallback& progress, const CommitSteps& steps) {
    if (name.find_first_of("\r\n") != std::string::npos) {
        return SaveOutcome::NameHasLineBreak;
    }
    // Both files are measured as they are now, under the lock, and written at those offsets.
    // Without blocking: a pipe in a file's place is refused, not waited on (FileSize).
    FileDescriptor data(
        ::open(paths.dataFile.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644));
    FileDescriptor list(
        ::open(paths.listFile.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644));
    std::uint64_t dataSize = 0;
    std::uint64_t listSize = 0;
    std::string listBytes;
    if (!RegularFileSize(data, dataSize) || !RegularFileSize(list, listSize) ||
        !ReadContent(list, listSize, listBytes)) {
        return SaveOutcome::WriteFailed;
    }
    const CdListReadResult stored = ParseCdList(listBytes);
    if (stored.state != StoredFileState::Sound || !BlocksLieWithin(stored.entries, dataSize)) {
        return SaveOutcome::CatalogueDamaged;
    }
    // Bytes behind the last listed block belong to no record (a save that was cut off left
    // them); the new block goes in their place, so the blocks keep lying end to end.
    const std::uint64_t blocksEnd = EndOfLastBlock(stored.entries);
    if (blocksEnd < dataSize &&
        filechanges::Truncate(data.get(), static_cast<off_t>(blocksEnd)) != 0) {
        return SaveOutcome::WriteFailed;
    }
    // The block goes first: until the entry names it, the bytes behind the last block are
    // ignored by every reader, so a failure can always be undone by cutting them off again.
    PercentReporter report(progress);
    const std::optional<std::uint64_t> written =
        ::lseek(data.get(), static_cast<off_t>(blocksEnd), SEEK_SET) >= 0
            ? WriteRowsInBatches(data.get(), items,
                                 [&](std::size_t row) { report(row, items.ItemCount()); })
            : std::nullopt;
    const std::string tail = listBytes.substr(listBytes.size() - TrailingLineEnds(listBytes));
    const std::uint64_t entryOffset = listSize - tail.size();
    std::string entry;
    if (entryOffset > 0) {
        entry += kLineEnd; // ends the last entry's line, also one ended by hand without one
    }
    entry += EncodeCp1250(name);
    entry += kLineEnd;
    entry += BlankedNumberLine(static_cast<std::int64_t>(blocksEnd) + 1);
    entry += BlankedNumberLine(written ? static_cast<std::int64_t>(*written) : 0);
    entry += BlankedNumberLine(static_cast<std::int64_t>(items.LiveItemCount()));
    // Line ends the entry did not overwrite are cut, so the list ends with the entry.
    const auto listEnd = static_cast<off_t>(entryOffset + entry.size());
    const bool blockSynced = written && filechanges::Sync(data.get()) == 0;
    if (blockSynced && steps.beforeCommit) {
        steps.beforeCommit();
    }
    const bool saved = blockSynced &&
                       ::lseek(list.get(), static_cast<off_t>(entryOffset), SEEK_SET) >= 0 &&
                       WriteBytes(list.get(), entry) &&
                       (listEnd >= static_cast<off_t>(listSize) ||
                        filechanges::Truncate(list.get(), listEnd) == 0) &&
                       filechanges::Sync(list.get()) == 0;
    if (!saved) {
        // The list as it was: its own line ends back behind its last entry.
        (void)filechanges::Truncate(list.get(), static_cast<off_t>(entryOffset));
        (void)(::lseek(list.get(), static_cast<off_t>(entryOffset), SEEK_SET) >= 0 &&
               WriteBytes(list.get(), tail));
        (void)filechanges::Truncate(data.get(), static_cast<off_t>(blocksEnd));
        return SaveOutcome::WriteFailed;
    }
    if (steps.inPlace) {
        steps.inPlace();
    }
    return data.Close() && list.Close() ? SaveOutcome::Saved : SaveOutcome::WriteFailed;
}

SaveOutcome SaveInPlace(const CatalogueLock& /*held*/, const CataloguePaths& catalogue,
                        const std::string& name, const ItemTable& items,
                        const ProgressCallback& progress, std::optional<StoredBlock>* rowsWrittenTo,
                        const CommitSteps& steps) {
    const CataloguePaths paths = WithLinksFollowed(catalogue);
    const FileContent listContent = ReadWholeFile(paths.listFile);
    if (!listContent.read()) {
        return SaveOutcome::CatalogueDamaged;
    }
    const std::string& listBytes = listContent.bytes;
    const CdListReadResult list = ParseCdList(listBytes);
    if (list.state != StoredFileState::Sound) {
        return SaveOutcome::CatalogueDamaged;
    }
    const std::optional<std::size_t> saved = FindEntryToChange(list.entries, name);
    if (!saved) {
        return SaveOutcome::NotStored;
    }
    const CdEntry& entry = list.entries[*saved];
    // A position or length that is not a whole number is kNotWholeNumber, below both limits.
    // Every block must lie in the data file, or the recovery could not tell the list copy whole.
    std::error_code error;
    const std::uintmax_t dataSize = std::filesystem::file_size(paths.dataFile, error);
    if (error || entry.position < 1 || entry.length < 0 ||
        !BlocksLieWithin(list.entries, dataSize)) {
        return SaveOutcome::CatalogueDamaged;
    }
    const auto offset = static_cast<std::uint64_t>(entry.position) - 1;
    const auto length = static_cast<std::uint64_t>(entry.length);
    PercentReporter report(progress);
    std::optional<StoredBlock> writtenBlock;
    const std::optional<std::uint64_t> newLength =
        WriteDataCopy(paths, items, offset, length, report, writtenBlock);
    const bool copiesWritten =
        newLength &&
        WriteFileSynced(paths.listCopy,
                        RewrittenList(SplitLines(listBytes), list.entries, *saved,
                                      static_cast<std::int64_t>(*newLength),
                                      static_cast<std::int64_t>(items.LiveItemCount())));
    if (copiesWritten && steps.beforeCommit) {
        steps.beforeCommit();
    }
    const Replacement dataReplaced =
        copiesWritten ? ReplaceFileByCopy(paths.dataFile, paths.dataCopy) : Replacement::NotDone;
    if (dataReplaced == Replacement::NotDone) {
        std::remove(paths.dataCopy.c_str());
        std::remove(paths.listCopy.c_str());
        return SaveOutcome::WriteFailed;
    }
    // From here on the list copy is the only list that describes the data file. Should its
    // rename fail, it stays behind complete and the recovery puts it in place, as after a crash.
    switch (ReplaceFileByCopy(paths.listFile, paths.listCopy, steps.inPlace)) {
    case Replacement::NotDone:
        return SaveOutcome::ListPending;
    case Replacement::NotConfirmed:
        return SaveOutcome::NotConfirmed;
    case Replacement::Done:
        break;
    }
    if (dataReplaced != Replacement::Done) {
        return SaveOutcome::NotConfirmed;
    }
    if (rowsWrittenTo != nullptr) {
        *rowsWrittenTo = writtenBlock;
    }
    return SaveOutcome::Saved;
}

} // namespace kartotex
