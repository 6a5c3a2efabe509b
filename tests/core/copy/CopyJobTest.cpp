/*
 * Tests CopyInto, which copies a file or folder into a destination folder. Job carries the cancel
 * flag and the two callbacks: one records each source as its copy begins, the other records each
 * existing target and returns the answer to the replace question. Sources are written with an old
 * time so that any copy which does not keep times shows. Cases that stop a copy midway raise
 * cancel through a filechanges interceptor, or arm test::FileChangeFaults, and then check what is
 * left in the target. The expected messages are in Czech and compared whole.
 */
#include "core/copy/CopyJob.h"
#include "support/FileChangeFaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kartotex {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;
using test::TempFolder;

// An old, whole-second time, so a copy that takes the time of the copying shows.
const fs::file_time_type kOldTime =
    fs::file_time_type::clock::now() - std::chrono::hours(24 * 400) -
    std::chrono::duration_cast<fs::file_time_type::duration>(std::chrono::nanoseconds(123456789));

// The callbacks capture this. The atomic member makes Job non-copyable, so that pointer always
// refers to the Job the callbacks record into.
struct Job {
    std::atomic_bool cancel{false};
    std::vector<std::string> copying;
    std::vector<std::string> asked;
    ReplaceAnswer answer = ReplaceAnswer::No; // to every question
    // The first callback records each source as its copy begins; the second records each existing
    // target and replies with answer.
    CopyCallbacks callbacks{[this](const std::string& source) { copying.push_back(source); },
                            [this](const std::string& target) {
                                asked.push_back(target);
                                return answer;
                            }};

    CopyResult Run(const fs::path& source, const fs::path& destination) {
        return CopyInto(source.string(), destination.string(), cancel, callbacks);
    }
};

// Sources get kOldTime after writing. Targets written with test::WriteFile alone keep the current
// time, which keeps the two kinds apart.
void Write(const fs::path& file, const std::string& bytes) {
    test::WriteFile(file, bytes);
    fs::last_write_time(file, kOldTime);
}

// /src/Album: song.mp3, an empty file, a link to a file that is not there, and Sub with a file.
fs::path MakeAlbum(const TempFolder& temp) {
    const fs::path album = temp / "src/Album";
    fs::create_directories(album / "Sub");
    Write(album / "song.mp3", "ID3 bytes");
    Write(album / "empty", "");
    Write(album / "Sub/notes.txt", "notes");
    // A relative link whose target is not there, so the copy must make a link and not follow it.
    fs::create_symlink("../nowhere", album / "dangling");
    // The folders' times are set last, because writing entries into a folder changes its time.
    fs::last_write_time(album / "Sub", kOldTime);
    fs::last_write_time(album, kOldTime);
    return album;
}

TEST(CopyJob, CopiesAFileIntoAFolderItMakes) {
    TempFolder temp;
    fs::create_directories(temp / "src");
    Write(temp / "src/a.txt", "hello");
    Job job;
    // out/new does not exist yet; the copy makes it and puts a.txt inside it.
    const CopyResult result = job.Run(temp / "src/a.txt", temp / "out/new");
    EXPECT_EQ(result.end, CopyEnd::Copied);
    EXPECT_EQ(FileBytes(temp / "out/new/a.txt"), "hello");
    EXPECT_EQ(fs::last_write_time(temp / "out/new/a.txt"), kOldTime);
    EXPECT_EQ(job.copying, std::vector<std::string>{(temp / "src/a.txt").string()});
}

TEST(CopyJob, CopiesAFolderWithEverythingInItLinksAsLinks) {
    TempFolder temp;
    const fs::path album = MakeAlbum(temp);
    Job job;
    EXPECT_EQ(job.Run(album, temp / "out").end, CopyEnd::Copied);
    const fs::path copy = temp / "out/Album";
    EXPECT_EQ(FileBytes(copy / "song.mp3"), "ID3 bytes");
    EXPECT_EQ(FileBytes(copy / "Sub/notes.txt"), "notes");
    EXPECT_TRUE(fs::is_regular_file(copy / "empty"));
    EXPECT_EQ(fs::file_size(copy / "empty"), 0u);
    ASSERT_TRUE(fs::is_symlink(copy / "dangling"));
    EXPECT_EQ(fs::read_symlink(copy / "dangling"), "../nowhere");
    // The empty string stands for the copied folder itself.
    for (const char* kept : {"", "Sub", "song.mp3", "Sub/notes.txt"}) {
        EXPECT_EQ(fs::last_write_time(copy / kept), kOldTime) << kept;
    }
    EXPECT_EQ(job.copying.size(), 6u); // the folder, its four entries and the one in Sub
}

TEST(CopyJob, RecordRootWithItsTrailingSeparatorIsCopiedUnderItsName) {
    TempFolder temp;
    const fs::path album = MakeAlbum(temp);
    Job job;
    // With a trailing separator the path's file name is empty, yet the copy must still land under
    // "Album".
    EXPECT_EQ(job.Run(album.string() + "/", temp / "out").end, CopyEnd::Copied);
    EXPECT_EQ(FileBytes(temp / "out/Album/Sub/notes.txt"), "notes");
}

TEST(CopyJob, MissingSourceFailsNamingItAndCopiesNothing) {
    TempFolder temp;
    Job job;
    const fs::path missing = temp / "cd/song.mp3";
    const CopyResult result = job.Run(missing, temp / "out");
    EXPECT_EQ(result.end, CopyEnd::Failed);
    EXPECT_EQ(result.message,
              "Nelze číst „" + missing.string() + "“: soubor nebo složka neexistuje.");
    // A failed source makes nothing, not even the destination folder.
    EXPECT_FALSE(fs::exists(temp / "out"));
}

TEST(CopyJob, AnExistingFileIsReplacedOnlyAsAnswered) {
    using enum ReplaceAnswer;
    struct Case {
        ReplaceAnswer forA, forB; // the answers for the files a and b, whichever is asked first
        CopyEnd end;
        std::string a, b; // the two files afterwards
        std::size_t questions;
    };
    // YesToAll answers once for both files, and Cancel stops at the first question. The kept count
    // is the number of questions less 1 when a was replaced: {Yes, No} gives 2 − 1 = 1, and {No,
    // No} gives 2 − 0 = 2.
    const Case cases[] = {
        {No, No, CopyEnd::SomeKept, "old a", "old b", 2},
        {Yes, No, CopyEnd::SomeKept, "new a", "old b", 2},
        {Yes, Yes, CopyEnd::Copied, "new a", "new b", 2},
        {YesToAll, YesToAll, CopyEnd::Copied, "new a", "new b", 1},
        {Cancel, Cancel, CopyEnd::Cancelled, "old a", "old b", 1},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        fs::create_directories(temp / "src/F");
        fs::create_directories(temp / "out/F");
        Write(temp / "src/F/a", "new a");
        Write(temp / "src/F/b", "new b");
        test::WriteFile(temp / "out/F/a", "old a");
        test::WriteFile(temp / "out/F/b", "old b");
        Job job;
        // Replaces the single fixed answer with one per file, chosen by the target's name.
        job.callbacks.replace = [&](const std::string& target) {
            job.asked.push_back(target);
            return target.ends_with("/a") ? c.forA : c.forB;
        };
        const CopyResult result = job.Run(temp / "src/F", temp / "out");
        // The case's index, taken from the pointer difference into cases, labels each failure.
        const std::string label = std::to_string(&c - cases);
        EXPECT_EQ(result.end, c.end) << label;
        EXPECT_EQ(FileBytes(temp / "out/F/a") + "/" + FileBytes(temp / "out/F/b"), c.a + "/" + c.b)
            << label;
        EXPECT_EQ(job.asked.size(), c.questions) << label;
        EXPECT_EQ(result.kept, c.end == CopyEnd::SomeKept ? c.questions - (c.a == "new a") : 0u)
            << label;
    }
}

TEST(CopyJob, AnExistingLinkIsReplacedWithoutWritingThroughIt) {
    TempFolder temp;
    fs::create_directories(temp / "src");
    fs::create_directories(temp / "out");
    Write(temp / "src/a", "new");
    test::WriteFile(temp / "elsewhere", "keep me");
    // The target a is a link to a file outside out; replacing it must replace the link and leave
    // "elsewhere" untouched.
    fs::create_symlink(temp / "elsewhere", temp / "out/a");
    Job job;
    job.answer = ReplaceAnswer::Yes;
    EXPECT_EQ(job.Run(temp / "src/a", temp / "out").end, CopyEnd::Copied);
    EXPECT_FALSE(fs::is_symlink(temp / "out/a"));
    EXPECT_EQ(FileBytes(temp / "out/a"), "new");
    EXPECT_EQ(FileBytes(temp / "elsewhere"), "keep me");
}

TEST(CopyJob, CancelStopsAndRemovesTheFileBegun) {
    TempFolder temp;
    fs::create_directories(temp / "src/F");
    Write(temp / "src/F/a", "aaa");
    Job job;
    // The cancel comes as the file's copy begins, after its target was opened.
    job.callbacks.copying = [&job](const std::string& source) {
        if (source.ends_with("/a")) {
            job.cancel = true;
        }
    };
    EXPECT_EQ(job.Run(temp / "src/F", temp / "out").end, CopyEnd::Cancelled);
    // The folder made before the cancel stays, and only the file that was begun is removed.
    EXPECT_TRUE(fs::is_directory(temp / "out/F"));
    EXPECT_FALSE(fs::exists(temp / "out/F/a"));
}

// The cancel flag of the job under test, raised by the first write of a file's copy: a click on
// "Zrušit" while the copy runs.
std::atomic_bool* cancelDuringTheCopy = nullptr;
// A plain function pointer cannot capture, so the job's flag is reached through the global
// pointer, which must be set before this is installed.
bool RaiseCancel(filechanges::Call) {
    cancelDuringTheCopy->store(true);
    return true;
}

// Sorted, so the comparison does not depend on the order in which the directory lists its entries.
std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A copy stopped midway, by a cancel or by a failing write, removes only what it wrote: a file
// the user agreed to replace is still there byte for byte, and no part of the copy is left.
TEST(CopyJob, ACopyStoppedMidwayLeavesTheTargetAsItWas) {
    // At 3 << 20 = 3,145,728 bytes the copy takes more than one write, so a fault on the second
    // write falls midway.
    const std::string fresh(3 << 20, 'n');
    struct Case {
        const char* label;
        bool cancel; // else the second write fails, after the first wrote the bytes
        bool oldFile;
        CopyEnd end;
    };
    const Case cases[] = {
        {"cancel, replacing", true, true, CopyEnd::Cancelled},
        {"cancel, new", true, false, CopyEnd::Cancelled},
        {"failure, replacing", false, true, CopyEnd::Failed},
        {"failure, new", false, false, CopyEnd::Failed},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        fs::create_directories(temp / "src");
        fs::create_directories(temp / "out");
        Write(temp / "src/a", fresh);
        if (c.oldFile) {
            test::WriteFile(temp / "out/a", "old a");
        }
        Job job;
        job.answer = ReplaceAnswer::Yes;
        if (c.cancel) {
            // The global pointer is set before the interceptor that reads it is installed.
            cancelDuringTheCopy = &job.cancel;
            filechanges::SetInterceptor(&RaiseCancel);
        } else {
            // Armed with 2, matching the Case comment that the second write fails.
            test::FileChangeFaults::Arm(2, test::FileChangeFaults::Fault::Fail);
        }
        const CopyResult result = job.Run(temp / "src/a", temp / "out");
        // Cleared after each case, so the interceptor cannot reach later cases or tests.
        filechanges::SetInterceptor(nullptr);
        EXPECT_EQ(result.end, c.end) << c.label;
        // The replace question is asked only when an old file is there.
        EXPECT_EQ(job.asked.size(), c.oldFile ? 1u : 0u) << c.label;
        if (c.oldFile) {
            EXPECT_EQ(FileBytes(temp / "out/a"), "old a") << c.label;
            // The old file keeps its bytes, and no temporary or partial file is left beside it.
            EXPECT_EQ(FolderEntries(temp / "out"), std::vector<std::string>{"a"}) << c.label;
        } else {
            EXPECT_TRUE(FolderEntries(temp / "out").empty()) << c.label;
        }
    }
}

// A file replaced by a copy takes the copy's bytes and times; nothing else is left beside it.
TEST(CopyJob, AReplacedFileLeavesNoCopyBeside) {
    TempFolder temp;
    fs::create_directories(temp / "src");
    fs::create_directories(temp / "out");
    Write(temp / "src/a", "new");
    // The source link points nowhere, while the target named "link" is a regular file; replacing
    // must leave a link.
    fs::create_symlink("nowhere", temp / "src/link");
    test::WriteFile(temp / "out/a", "old, longer than new");
    test::WriteFile(temp / "out/link", "a file where the link goes");
    // Each source is copied by its own Job, both answering Yes.
    for (const char* name : {"a", "link"}) {
        Job job;
        job.answer = ReplaceAnswer::Yes;
        EXPECT_EQ(job.Run(temp / "src" / name, temp / "out").end, CopyEnd::Copied) << name;
    }
    EXPECT_EQ(FileBytes(temp / "out/a"), "new");
    EXPECT_EQ(fs::last_write_time(temp / "out/a"), kOldTime);
    ASSERT_TRUE(fs::is_symlink(temp / "out/link"));
    EXPECT_EQ(fs::read_symlink(temp / "out/link"), "nowhere");
    // Only the two replaced entries remain, with nothing left beside them.
    EXPECT_EQ(FolderEntries(temp / "out"), (std::vector<std::string>{"a", "link"}));
}

TEST(CopyJob, RefusesAFolderIntoItselfBeforeMakingAnything) {
    TempFolder temp;
    const fs::path album = MakeAlbum(temp);
    // The folder itself, a folder inside it, and a deeper path that does not exist yet; each must
    // be refused with nothing made.
    for (const fs::path& destination : {album, album / "Sub", album / "Sub/new/deeper"}) {
        Job job;
        const CopyResult result = job.Run(album, destination);
        EXPECT_EQ(result.end, CopyEnd::Failed) << destination;
        EXPECT_EQ(result.message, "Složku „" + album.string() + "“ nelze kopírovat do ní samé („" +
                                      destination.string() + "“).");
        EXPECT_FALSE(fs::exists(album / "Sub/new"));
        EXPECT_FALSE(fs::exists(album / "Album"));
    }
}

TEST(CopyJob, RefusesAFileOntoItself) {
    TempFolder temp;
    fs::create_directories(temp / "src");
    Write(temp / "src/a", "data");
    Job job;
    job.answer = ReplaceAnswer::Yes;
    // Copying src/a into src makes the file its own target, even though the answer is Yes.
    const CopyResult result = job.Run(temp / "src/a", temp / "src");
    EXPECT_EQ(result.end, CopyEnd::Failed);
    EXPECT_EQ(result.message,
              "Soubor „" + (temp / "src/a").string() + "“ nelze kopírovat sám na sebe.");
    EXPECT_EQ(FileBytes(temp / "src/a"), "data");
}

TEST(CopyJob, AFailureInsideAFolderNamesTheFileAndStops) {
    TempFolder temp;
    fs::create_directories(temp / "src/F");
    const fs::path pipe = temp / "src/F/pipe";
    // A FIFO is neither file, folder nor link; the copy must stop and name it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Job job;
    const CopyResult result = job.Run(temp / "src/F", temp / "out");
    EXPECT_EQ(result.end, CopyEnd::Failed);
    EXPECT_EQ(result.message,
              "„" + pipe.string() + "“ není soubor, složka ani odkaz a nelze jej kopírovat.");
}

} // namespace
} // namespace kartotex
