/*
 * Streams one record's items from the data file into a flat list of files whose names and folders
 * live in shared storage. It then attaches the fingerprints kept in the companion store to the
 * files whose size and modification text still fit. FileGatherer takes items in block order and
 * carries the location and modification texts across items that repeat the previous one's.
 * ReadStoredFilesToCompare drives it, matches kept contents through a path index, and hands the
 * storage and the files over together.
 */
#include "core/app/StoredFilesToCompare.h"

#include "core/companion/CompanionStore.h"
#include "core/store/PathUnderRoot.h"

#include <algorithm>

namespace kartotex {
namespace {

// Gathers the files of the items as a load hands them over, each with its modification text.
class FileGatherer final {
  public:
    // The only texts requested from ReadCdItems; Take reads no others.
    static constexpr TextFieldSet kFields = TextFieldBit(TextField::ActualName) |
                                            TextFieldBit(TextField::Location) |
                                            TextFieldBit(TextField::Modified);

    FileGatherer(TextArena& names, std::deque<std::string>& folders, std::size_t expected)
        : names_(names), folders_(folders) {
        files_.reserve(expected);
        modified_.reserve(expected);
    }

    void Take(const DecodedItem& item) {
        const auto text = [&item](TextField field) {
            return item.texts[static_cast<std::size_t>(field)];
        };
        const auto repeats = [&item](TextField field) {
            return (item.sameAsPrevious & TextFieldBit(field)) != 0;
        };
        // The first item is the record's root: its location becomes root_, and it never enters the
        // file list.
        const bool first = items_++ == 0;
        // A field flagged sameAsPrevious keeps its last value, so location_ and itemModified_ are
        // updated on every item, folders included, to stay right.
        if (first || !repeats(TextField::Location)) {
            location_.assign(text(TextField::Location));
            locationRead_ = true;
        }
        if (first || !repeats(TextField::Modified)) {
            itemModified_ = names_.Text(names_.Add(text(TextField::Modified)));
        }
        if (first) {
            root_ = location_;
            return;
        }
        if (!item.isFile) {
            return;
        }
        // A folder's files come together: a new run starts where the location differs.
        if (folders_.empty() || (locationRead_ && location_ != fileLocation_)) {
            fileLocation_ = location_;
            folders_.push_back(FolderUnderRoot(location_, root_));
        }
        locationRead_ = false;
        const std::string_view name = names_.Text(names_.Add(text(TextField::ActualName)));
        files_.push_back({folders_.back(), name, item.size, std::nullopt});
        modified_.push_back(itemModified_);
    }

    std::vector<ComparedFile>& files() { return files_; }
    const std::vector<std::string_view>& modified() const { return modified_; }

  private:
    TextArena& names_;
    std::deque<std::string>& folders_;
    std::vector<ComparedFile> files_;
    std::vector<std::string_view> modified_; // of each file
    std::size_t items_ = 0;
    std::string root_;              // the location of the record's root
    std::string location_;          // of the item taken last
    bool locationRead_ = false;     // location_ was read since the last file
    std::string fileLocation_;      // of the file taken last
    std::string_view itemModified_; // of the item taken last
};

} // namespace

StoredFilesToCompare ReadStoredFilesToCompare(const CataloguePaths& paths, const CdEntry& entry) {
    StoredFilesToCompare stored;
    auto names = std::make_unique<TextArena>();
    auto folders = std::make_unique<std::deque<std::string>>();
    FileGatherer gatherer(
        *names, *folders,
        ItemsToReserve(entry, entry.length > 0 ? static_cast<std::uint64_t>(entry.length) : 0));
    stored.loaded = ReadCdItems(paths.dataFile, entry, FileGatherer::kFields,
                                [&gatherer](const DecodedItem& item) { gatherer.Take(item); });
    std::vector<ComparedFile>& files = gatherer.files();
    const std::vector<std::string_view>& modified = gatherer.modified();
    FilesByPath byPath(files);
    bool whole = false;
    {
        FilesByPath::OrderedWalk walk(byPath, files);
        whole = ReadKeptContents(paths, entry, [&](const KeptContent& kept) {
            const std::size_t slash = kept.path.rfind('/');
            const std::string_view folder =
                slash == std::string_view::npos ? std::string_view() : kept.path.substr(0, slash);
            // A kept path splits at its last slash into folder and name, no slash meaning the
            // root's empty folder; a matching file takes the content only if its size and
            // modification text still fit.
            walk.ForEachAt(folder, kept.path.substr(slash + 1), [&](std::uint32_t i) {
                if (ExtrasFitItem(kept.size, kept.modified, files[i].size, modified[i])) {
                    files[i].content = kept.content;
                }
            });
        });
    }
    // When the kept contents were not read whole, every file's content is cleared, so a partial
    // read never leaves some files with fingerprints and others without.
    if (!whole) {
        for (ComparedFile& file : files) {
            file.content.reset();
        }
    }
    stored.files = ComparedFiles(std::move(files), std::move(byPath));
    stored.names = std::move(names);
    stored.folders = std::move(folders);
    return stored;
}

} // namespace kartotex
