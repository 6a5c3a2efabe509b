/*
 * Checks how SetFileDates fills an item's created, accessed and modified texts from statx data,
 * and when HasBirthTime accepts a birth time. Each case builds statx data with a chosen mask and
 * birth value and compares every field with FileTimeText of the matching seconds, or with an empty
 * text.
 */
#include "core/scan/FileDates.h"

#include <gtest/gtest.h>

#include <string>

namespace kartotex {
namespace {

// Fills only the mask and the whole seconds; every other statx field stays zero from the
// value-initialisation.
struct statx Reported(unsigned mask, std::int64_t birth, std::int64_t access,
                      std::int64_t modification) {
    struct statx info {};
    info.stx_mask = mask;
    info.stx_btime.tv_sec = birth;
    info.stx_atime.tv_sec = access;
    info.stx_mtime.tv_sec = modification;
    return info;
}

TEST(FileDatesTest, ATimeTheFileSystemDoesNotKeepStaysEmpty) {
    constexpr unsigned kAll = STATX_BTIME | STATX_ATIME | STATX_MTIME;
    constexpr std::int64_t kBirth = 1'600'000'000;
    constexpr std::int64_t kAccess = 1'700'000'000;
    constexpr std::int64_t kModification = 1'650'000'000;
    struct Case {
        unsigned mask;
        std::int64_t birth;
        bool created, accessed, modified;
    } cases[] = {
        {kAll, kBirth, true, true, true},
        {kAll & ~STATX_BTIME, kBirth, false, true, true}, // no birth time on this file system
        {kAll, 0, false, true, true},                     // a birth time given as zero
        {kAll & ~STATX_BTIME, 0, false, true, true},
        {STATX_BTIME, kBirth, true, false, false},
        {0, kBirth, false, false, false},
    };
    for (const Case& c : cases) {
        const struct statx info = Reported(c.mask, c.birth, kAccess, kModification);
        EXPECT_EQ(HasBirthTime(info), c.created) << c.mask << ' ' << c.birth;
        FileTimeTexts texts;
        CdItem item;
        SetFileDates(item, info, texts);
        EXPECT_EQ(item.created, c.created ? FileTimeText(kBirth) : "") << c.mask << ' ' << c.birth;
        EXPECT_EQ(item.accessed, c.accessed ? FileTimeText(kAccess) : "") << c.mask;
        EXPECT_EQ(item.modified, c.modified ? FileTimeText(kModification) : "") << c.mask;
    }
    // The empty expectations above mean something only because a real time never formats to an
    // empty text.
    EXPECT_FALSE(FileTimeText(kBirth).empty());
}

} // namespace
} // namespace kartotex
