/*
 * Checks how details are read from photos, videos and sounds, and how they are shown as text.
 * ReadMediaDetails takes a folder descriptor, a path and a VideoReader, and the tests reuse that
 * reader over many calls. The result holds an outcome and a MediaDetails with the date taken, the
 * camera maker and model, an optional pixel size and an optional duration in milliseconds. Further
 * tests cover a photo cut short through PhotoDetailsOf, the parsing of EXIF dates in TakenText,
 * and the formatting in DurationText, CameraText and PixelSizeText.
 */
#include "core/filedetails/MediaDetails.h"
#include "core/filedetails/PhotoDetails.h"
#include "core/filedetails/VideoReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kartotex {
namespace {

namespace fs = std::filesystem;

const fs::path kMedia = fs::path(KARTOTEX_FIXTURES) / "media";

// The reader is passed by reference so that one VideoReader serves every call in a loop.
DetailsReadResult ReadFixture(const std::string& name, VideoReader& videos) {
    return ReadMediaDetails(AT_FDCWD, (kMedia / name).c_str(), videos);
}

// The expected values follow the compared fields: taken, maker, model, width, height and duration.
// An empty {} means the optional value must be absent. Sounds give no pixel size. song.flac's 100
// ms matches the 0.1 s that AudioTagsTest expects.
TEST(MediaDetailsTest, PhotosVideosAndSoundsGiveTheirDetails) {
    const struct {
        const char* file;
        MediaDetails expected;
    } cases[] = {
        {"photo.jpg", {"2019-05-04 12:34:56", "Canon", "Canon EOS 5D Mark IV", 64, 48, {}}},
        // A tab in the maker is a blank; characters the code page lacks read as "?".
        {"odd.jpg", {"2019-05-04 12:34:56", "Žluťoučký kůň", "?? X", 64, 48, {}}},
        {"plain.png", {"", "", "", 20, 10, {}}},
        {"video.mp4", {"", "", "", 32, 24, 2000}},
        {"video.mkv", {"", "", "", 40, 30, 3000}},
        {"song.flac", {"", "", "", {}, {}, 100}},
        {"song.ogg", {"", "", "", {}, {}, 500}},
    };
    VideoReader videos; // one reading child for both videos
    for (const auto& c : cases) {
        const DetailsReadResult read = ReadFixture(c.file, videos);
        // plain.png has no date and no camera, yet it is Read: missing details are not a failure.
        EXPECT_EQ(read.outcome, DetailsRead::Read) << c.file;
        const MediaDetails& details = read.details;
        EXPECT_EQ(details.taken, c.expected.taken) << c.file;
        EXPECT_EQ(details.cameraMake, c.expected.cameraMake) << c.file;
        EXPECT_EQ(details.cameraModel, c.expected.cameraModel) << c.file;
        EXPECT_EQ(details.width, c.expected.width) << c.file;
        EXPECT_EQ(details.height, c.expected.height) << c.file;
        EXPECT_EQ(details.durationMs, c.expected.durationMs) << c.file;
    }
}

// looping.mp4 holds a reader of videos until its time is up; the next video gets a new one.
TEST(MediaDetailsTest, BrokenFilesAreUnreadableWithoutACrashOrAHang) {
    // One reader is shared through all the broken files. So a hang on looping.mp4 must not leave
    // it unable to read the next file.
    VideoReader videos;
    for (const char* file : {"truncated.jpg", "crafted.jpg", "video-named-photo.jpg", "looping.mp4",
                             "truncated.mp4", "truncated.flac"}) {
        const DetailsReadResult read = ReadFixture(file, videos);
        EXPECT_EQ(read.outcome, DetailsRead::Unreadable) << file;
        // A failed read must carry no duration left over from an earlier file.
        EXPECT_FALSE(read.details.durationMs) << file;
    }
    // After the broken files, the same reader still has to read video.mp4 and find its 2000 ms.
    const DetailsReadResult after = ReadFixture("video.mp4", videos);
    EXPECT_EQ(after.outcome, DetailsRead::Read);
    EXPECT_EQ(after.details.durationMs, 2000u);
}

// The reading child outlives many calls, so a descriptor it kept of the parent's would hold a
// lock the parent let go of.
TEST(MediaDetailsTest, TheVideoReadersChildKeepsNoneOfTheParentsDescriptors) {
    test::TempFolder folder;
    const fs::path lockFile = folder.path() / "lock";
    std::ofstream(lockFile).put('x');
    const int opened = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    const int held = ::fcntl(opened, F_DUPFD_CLOEXEC, 100); // above where the child's socket goes
    ::close(opened);
    ASSERT_GE(held, 100);
    // flock locks belong to the open file, so any duplicate of held that stays open keeps the lock
    // alive.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The reader is made while the lock is held, so any child it starts exists while the
    // descriptor is open.
    VideoReader videos;
    ASSERT_EQ(ReadFixture("video.mp4", videos).outcome, DetailsRead::Read);
    ::close(held);
    const int again = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(again, 0);
    // LOCK_NB makes a lock still held by a leftover copy show up as a failure, not as a test that
    // blocks.
    EXPECT_EQ(::flock(again, LOCK_EX | LOCK_NB), 0);
    ::close(again);
}

// Only a photo's head is read: a reader stopped by the end of the head keeps what it read, and
// such a photo counts as broken only when it ends there or nothing was read.
TEST(MediaDetailsTest, APhotoCutAtTheEndOfItsHeadKeepsWhatWasRead) {
    std::ifstream file(kMedia / "photo.jpg", std::ios::binary);
    const std::string photo((std::istreambuf_iterator<char>(file)), {});
    const std::string head = photo.substr(0, 200); // EXIF whole, the frame's header not
    // true says the file goes on past the head. The EXIF read so far is then kept and the photo
    // counts as Read.
    const DetailsReadResult goesOn = PhotoDetailsOf(head, true);
    EXPECT_EQ(goesOn.outcome, DetailsRead::Read);
    EXPECT_EQ(goesOn.details.taken, "2019-05-04 12:34:56");
    EXPECT_EQ(goesOn.details.cameraMake, "Canon");
    // With false the photo ends at the cut: it is Unreadable, yet the date already read is still
    // returned.
    const DetailsReadResult ends = PhotoDetailsOf(head, false);
    EXPECT_EQ(ends.outcome, DetailsRead::Unreadable);
    EXPECT_EQ(ends.details.taken, "2019-05-04 12:34:56");
    // Ten bytes give nothing to read, so even a photo that goes on is Unreadable.
    EXPECT_EQ(PhotoDetailsOf(photo.substr(0, 10), true).outcome, DetailsRead::Unreadable);
}

TEST(MediaDetailsTest, OnlyRegularFilesAreReadNeverThroughALink) {
    test::TempFolder folder;
    fs::create_symlink(kMedia / "photo.jpg", folder.path() / "link.jpg");
    // Opening a FIFO for reading without O_NONBLOCK waits for a writer. The pipe must therefore be
    // refused, not opened.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.mp4").c_str(), 0600), 0);
    fs::create_directory(folder.path() / "folder.mkv");
    VideoReader videos;
    for (const char* name : {"link.jpg", "pipe.mp4", "folder.mkv", "missing.jpg"}) {
        const DetailsReadResult read =
            ReadMediaDetails(AT_FDCWD, (folder.path() / name).c_str(), videos);
        EXPECT_EQ(read.outcome, DetailsRead::Unreadable) << name;
        // Refused paths also give no details at all.
        EXPECT_TRUE(read.details.Empty()) << name;
    }
}

// Colons in the date become dashes. A time that is not digits is dropped and the date kept. All
// zeros, a date already written with dashes, blanks and the empty text give no date.
TEST(MediaDetailsTest, ExifDatesAreTakenOnlyWhenTheyAreDates) {
    const struct {
        const char* exif;
        const char* taken;
    } cases[] = {
        {"2019:05:04 12:34:56", "2019-05-04 12:34:56"},
        {"2019:05:04", "2019-05-04"},
        {"2019:05:04 1x:34:56", "2019-05-04"},
        {"0000:00:00 00:00:00", ""},
        {"2019-05-04 12:34:56", ""},
        {"    :  :     :  :  ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TakenText(c.exif), c.taken) << c.exif;
    }
}

TEST(MediaDetailsTest, TextsShownForTheDetails) {
    EXPECT_EQ(DurationText(3'723'000), "1:02:03");
    EXPECT_EQ(DurationText(123'400), "2:03");
    // 59.96 s rounds to a whole minute, so it shows as 1:00 rather than in tenths of a second.
    EXPECT_EQ(DurationText(59'960), "1:00");
    // Under a minute, seconds are shown with one decimal after a comma.
    EXPECT_EQ(DurationText(12'340), "12,3 s");
    EXPECT_EQ(DurationText(100), "0,1 s");
    MediaDetails camera;
    EXPECT_EQ(CameraText(camera), "");
    camera.cameraMake = "NIKON CORPORATION";
    EXPECT_EQ(CameraText(camera), "NIKON CORPORATION");
    camera.cameraModel = "NIKON D750";
    // Maker and model are joined by a blank.
    EXPECT_EQ(CameraText(camera), "NIKON CORPORATION NIKON D750");
    camera.cameraMake = "Canon";
    camera.cameraModel = "Canon EOS 5D";
    // When the model already begins with the maker, only the model is shown.
    EXPECT_EQ(CameraText(camera), "Canon EOS 5D");
    camera.width = 4000;
    // A size is shown only once both width and height are known.
    EXPECT_EQ(PixelSizeText(camera), "");
    camera.height = 3000;
    EXPECT_EQ(PixelSizeText(camera), "4000 × 3000");
}

} // namespace
} // namespace kartotex
