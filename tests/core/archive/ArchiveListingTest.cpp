/*
 * Tests archive listing: recognising archive names by their endings, listing fixture files and
 * archives crafted in memory, and the Complete, Broken and Cancelled ends. Each entry goes to a
 * callback that Collect turns into a "path/" or "path size" line, while keeping a copy of the
 * entry with its path cleared. Fixtures are opened as file descriptors, and crafted bytes are
 * passed as a span. The tests cover encrypted and cut-short archives, unsafe stored paths, a
 * highly compressed entry, and stopping either from the callback or through a cancel flag.
 */
#include "core/archive/ArchiveListing.h"

#include "core/archive/CraftedArchive.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

using namespace kartotex;
using kartotex::test::CraftArchive;
using kartotex::test::CraftedEntry;
using kartotex::test::CraftedFormat;

namespace {

struct Listed {
    // Replaced by the result the listing returns.
    ArchiveListingEnd end = ArchiveListingEnd::Complete;
    std::vector<std::string> lines; // "path/" for a folder, "path size" for a file
    std::vector<ArchiveEntry> entries;
};

ArchiveEntryCallback Collect(Listed& listed) {
    return [&listed](const ArchiveEntry& entry) {
        listed.lines.push_back(entry.isFolder
                                   ? std::string(entry.path)
                                   : std::string(entry.path) + " " + std::to_string(entry.size));
        listed.entries.push_back(entry);
        // The kept copies hold no path; the path is read only while the callback runs, through the
        // line built above.
        listed.entries.back().path = {};
        return true;
    };
}

Listed ListFixture(const std::string& name) {
    Listed listed;
    // The fixture folder macro is joined by plain concatenation, so it must end in a path
    // separator.
    const int fd =
        ::open((std::string(KARTOTEX_ARCHIVE_FIXTURES) + name).c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << name;
    listed.end = ListArchiveFile(fd, Collect(listed));
    ::close(fd);
    return listed;
}

Listed ListBytes(const std::string& bytes) {
    Listed listed;
    listed.end =
        ListArchiveBytes(std::as_bytes(std::span(bytes.data(), bytes.size())), Collect(listed));
    return listed;
}

// Seconds since the Unix epoch; every file in every fixture carries this modification time.
constexpr std::int64_t kFixtureTime = 1614834367; // 2021-03-04 05:06:07 UTC

} // namespace

TEST(ArchiveListingTest, ArchiveNamesByTheirEndingsInAnyCase) {
    // Endings match in any case, compound ones such as ".tar.gz" and short forms such as ".tgz"
    // and ".tbz" included.
    for (const char* name :
         {"a.zip", "A.ZIP", "b.7z", "c.rar", "d.cab", "e.iso", "f.tar", "g.tar.gz", "h.TGZ",
          "i.tar.bz2", "j.tbz2", "k.tar.xz", "l.txz", "m.tar.zst", "n.tzst", "o.tbz"}) {
        EXPECT_TRUE(IsArchiveName(name)) << name;
    }
    // A bare ending, a lone ".zip", a plain ".gz" or ".xz", an ending that is not last, a missing
    // dot and ".jar" are all rejected.
    for (const char* name : {"zip", ".zip", "a.gz", "a.zip.txt", "a.xz", "azip", "a.jar"}) {
        EXPECT_FALSE(IsArchiveName(name)) << name;
    }
}

TEST(ArchiveListingTest, FixturesListTheirEntriesWithSizesAndTimes) {
    const std::vector<std::string> files{"readme.txt 7", "složka/píseň.txt 5",
                                         "složka/hluboko/níž/dno.txt 13", "vnořený.zip 132"};
    for (const char* name : {"sample.zip", "sample.7z", "sample.tar.gz", "sample.iso"}) {
        const Listed listed = ListFixture(name);
        EXPECT_EQ(listed.end, ArchiveListingEnd::Complete) << name;
        // Only the presence of each line is checked, because the formats differ in entry order and
        // in which folders they list.
        for (const std::string& file : files) {
            EXPECT_NE(std::find(listed.lines.begin(), listed.lines.end(), file), listed.lines.end())
                << name << ": " << file;
        }
        // The empty folder is listed; a nested archive is one file, never opened.
        EXPECT_TRUE(std::any_of(listed.lines.begin(), listed.lines.end(), [](const auto& line) {
            return line.starts_with("prázdná");
        })) << name;
        EXPECT_TRUE(std::none_of(listed.lines.begin(), listed.lines.end(), [](const auto& line) {
            return line.find("vnořený.txt") != std::string::npos;
        })) << name;
        // Only files are checked for the fixture time; folders are skipped.
        for (const ArchiveEntry& entry : listed.entries) {
            if (!entry.isFolder) {
                EXPECT_EQ(entry.modified, kFixtureTime) << name;
            }
        }
    }
}

TEST(ArchiveListingTest, AZipListsOnlyTheFoldersItNames) {
    // The lines keep the archive's order; "prázdná/" is the only folder entry, while "složka" and
    // its subfolders appear only inside file paths.
    EXPECT_EQ(
        ListFixture("sample.zip").lines,
        (std::vector<std::string>{"readme.txt 7", "složka/píseň.txt 5",
                                  "složka/hluboko/níž/dno.txt 13", "vnořený.zip 132", "prázdná/"}));
}

TEST(ArchiveListingTest, EncryptedAndDamagedArchivesKeepWhatCouldBeListed) {
    // A zip encrypts contents only: every name is there.
    const Listed zip = ListFixture("encrypted.zip");
    EXPECT_EQ(zip.end, ArchiveListingEnd::Complete);
    EXPECT_EQ(zip.lines, (std::vector<std::string>{"readme.txt 7", "složka/píseň.txt 5"}));
    // A 7z with encrypted headers names nothing.
    const Listed sevenZip = ListFixture("encrypted.7z");
    EXPECT_EQ(sevenZip.end, ArchiveListingEnd::Broken);
    EXPECT_TRUE(sevenZip.lines.empty());
    // A zip cut short keeps the entries before the cut.
    const Listed damaged = ListFixture("damaged.zip");
    EXPECT_EQ(damaged.end, ArchiveListingEnd::Broken);
    ASSERT_FALSE(damaged.lines.empty());
    EXPECT_EQ(damaged.lines.front(), "první.bin 2000");
    // Bytes of no archive at all.
    EXPECT_EQ(ListBytes(std::string(1000, 'x')).end, ArchiveListingEnd::Broken);
    EXPECT_EQ(ListBytes({}).end, ArchiveListingEnd::Broken);
}

TEST(ArchiveListingTest, CraftedPathsComeAsStoredForTheTreeToMakeSafe) {
    // Paths a tree must make safe: parent steps, an absolute path, control characters and bytes
    // that are not UTF-8.
    const std::vector<CraftedEntry> entries{
        {"../../etc/passwd"}, {"/abs/file"}, {"ctl\x01\nname"}, {"\x9A\xE8\x2E\x74\x78\x74"}};
    for (const CraftedFormat format : {CraftedFormat::Tar, CraftedFormat::TarGz}) {
        const Listed listed = ListBytes(CraftArchive(entries, format));
        EXPECT_EQ(listed.end, ArchiveListingEnd::Complete);
        // The listing passes each path on unchanged; making it safe is left to ArchiveTree.
        EXPECT_EQ(listed.lines, (std::vector<std::string>{"../../etc/passwd 0", "/abs/file 0",
                                                          "ctl\x01\nname 0", "\x9A\xE8.txt 0"}));
    }
}

TEST(ArchiveListingTest, ABombIsListedWithoutUnpackingIt) {
    // 64 MiB of zeros packs into a few dozen KiB; its size comes from the header.
    constexpr std::uint64_t kBomb = 64ULL << 20;
    for (const CraftedFormat format : {CraftedFormat::Zip, CraftedFormat::TarGz}) {
        const std::string bytes = CraftArchive({{"bomb.bin", false, kBomb}, {"after"}}, format);
        // 512U << 10 is 524,288 bytes, far below the entry's size, so the reported size cannot
        // come from unpacking.
        EXPECT_LT(bytes.size(), 512U << 10);
        const Listed listed = ListBytes(bytes);
        EXPECT_EQ(listed.end, ArchiveListingEnd::Complete);
        EXPECT_EQ(listed.lines,
                  (std::vector<std::string>{"bomb.bin " + std::to_string(kBomb), "after 0"}));
    }
}

TEST(ArchiveListingTest, ACallbackStopsTheListingAndCancelStopsItBetweenEntries) {
    // A tar of 100 empty files leaves room to stop well before the end.
    std::vector<CraftedEntry> entries;
    for (int i = 0; i < 100; ++i) {
        entries.push_back({"f" + std::to_string(i)});
    }
    const std::string bytes = CraftArchive(entries, CraftedFormat::Tar);
    const auto span = std::as_bytes(std::span(bytes.data(), bytes.size()));
    int told = 0;
    // "++told < 10" turns false on the 10th entry, which stops the listing, yet the end is still
    // Complete: a stop from the callback is not a cancel.
    EXPECT_EQ(ListArchiveBytes(span, [&told](const ArchiveEntry&) { return ++told < 10; }),
              ArchiveListingEnd::Complete);
    EXPECT_EQ(told, 10);
    std::atomic_bool cancel = false;
    told = 0;
    EXPECT_EQ(ListArchiveBytes(
                  span,
                  [&](const ArchiveEntry&) {
                      // The flag is set during the 5th entry and checked before the next one, so
                      // told stays 5 and the end is Cancelled.
                      cancel = ++told == 5;
                      return true;
                  },
                  &cancel),
              ArchiveListingEnd::Cancelled);
    EXPECT_EQ(told, 5);
}
