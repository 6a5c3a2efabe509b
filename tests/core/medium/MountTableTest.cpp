/*
 * Checks mountinfo parsing and the search for the mount holding a path. A line's fifth field is
 * the mount point. After the lone "-" separator come the file system type and then the source,
 * however many optional fields come before it. Octal escapes in the names are decoded.
 * FindMountHolding picks the longest mount point that holds the path as whole path parts, and the
 * later line wins between equal ones.
 */
#include "core/medium/MountTable.h"

#include <gtest/gtest.h>

#include <string>

namespace kartotex {
namespace {

TEST(MountTable, ReadsTheMountPointDeviceAndTypeOfALine) {
    const struct {
        const char* line;
        const char* mountPoint; // nullptr: the line is not read
        const char* device;
        const char* fileSystem;
    } cases[] = {
        {"36 35 98:0 / / rw,relatime shared:1 - ext4 /dev/sda2 rw", "/", "/dev/sda2", "ext4"},
        {"40 36 8:17 / /media/eva/FOTKY rw,nosuid - vfat /dev/sdb1 rw,uid=1000", "/media/eva/FOTKY",
         "/dev/sdb1", "vfat"},
        // no optional fields, and several of them
        {"50 36 7:0 / /mnt/cd ro - iso9660 /dev/loop0 ro", "/mnt/cd", "/dev/loop0", "iso9660"},
        {"51 36 8:1 / /data rw shared:7 master:2 propagate_from:1 - xfs /dev/sdc1 rw", "/data",
         "/dev/sdc1", "xfs"},
        // a space, a tab, a newline and a backslash are written as octal escapes
        {"60 36 8:33 / /media/eva/M\\303\\201J\\040DISK rw - ext4 /dev/sdc1 rw",
         "/media/eva/M\xC3\x81J DISK", "/dev/sdc1", "ext4"},
        {"61 36 8:34 / /mnt/a\\011b\\012c\\134d rw - ext4 /dev/my\\040disk rw", "/mnt/a\tb\nc\\d",
         "/dev/my disk", "ext4"},
        // a backslash without three octal digits after it stays as it is
        {"62 36 8:35 / /mnt/x\\08 rw - ext4 /dev/sdd1 rw", "/mnt/x\\08", "/dev/sdd1", "ext4"},
        {"63 36 8:36 / /mnt/y\\ rw - ext4 /dev/sdd2 rw", "/mnt/y\\", "/dev/sdd2", "ext4"},
        // lines of another form
        {"", nullptr, nullptr, nullptr},
        {"36 35 98:0 / / rw,relatime shared:1 ext4 /dev/sda2 rw", nullptr, nullptr, nullptr},
        {"36 35 98:0 / / rw - ext4", nullptr, nullptr, nullptr},
        {"36 35 - ext4 /dev/sda2 rw", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<Mount> mount = ParseMountInfoLine(c.line);
        // Traced: "\\040" is octal 40, a space. "\\08" contains 8, which is not an octal digit, so
        // its backslash stays. The last four lines lack, in turn, everything, the separator, the
        // source, and the fields before the separator.
        if (c.mountPoint == nullptr) {
            EXPECT_FALSE(mount.has_value()) << c.line;
            continue;
        }
        ASSERT_TRUE(mount.has_value()) << c.line;
        EXPECT_EQ(mount->mountPoint, c.mountPoint) << c.line;
        EXPECT_EQ(mount->device, c.device) << c.line;
        EXPECT_EQ(mount->fileSystem, c.fileSystem) << c.line;
    }
}

TEST(MountTable, FindsTheLongestMountPointHoldingAPath) {
    // The last line cannot be read and is skipped. The carriage return in "/mnt/c\rd" is taken as
    // part of the name.
    const std::string mountInfo =
        "21 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
        "22 21 0:5 / /proc rw - proc proc rw\n"
        "23 21 8:3 / /home rw - ext4 /dev/sda3 rw\n"
        "24 23 8:17 / /home/eva/disk rw - vfat /dev/sdb1 rw\n"
        "25 24 7:0 / /home/eva/disk/cd ro - iso9660 /dev/loop0 ro\n"
        "26 21 8:33 / /media/x rw - ext4 /dev/sdc1 rw\n"
        "27 26 8:49 / /media/x rw - btrfs /dev/sdd1 rw\n" // stacked: the later one is seen
        "28 21 8:50 / /mnt/a\\040b rw - ext4 /dev/sde1 rw\n"
        "29 21 8:51 / /mnt/c\rd rw - ext4 /dev/sdf1 rw\n" // a carriage return is not escaped
        "not a mount line\n";
    const struct {
        const char* path;
        const char* device;
    } cases[] = {
        {"/", "/dev/sda2"},
        {"/etc/hosts", "/dev/sda2"},
        {"/home", "/dev/sda3"},
        {"/home/eva", "/dev/sda3"},
        {"/home/eva/disk", "/dev/sdb1"},
        {"/home/eva/disk/photos/2020", "/dev/sdb1"},
        {"/home/eva/disk/cd/track.mp3", "/dev/loop0"},
        {"/home/eva/diskette", "/dev/sda3"}, // a mount point is a whole name, not a prefix
        {"/media/x/music", "/dev/sdd1"},
        {"/mnt/a b/c", "/dev/sde1"},
        {"/mnt/a", "/dev/sda2"},
        {"/mnt/c\rd/x", "/dev/sdf1"},
    };
    for (const auto& c : cases) {
        // "/home/eva/diskette" starts with "/home/eva/disk" but is not below it, so /home is the
        // longest holder. "/mnt/a" is held only by "/", because the other mount point decodes to
        // "/mnt/a b".
        const std::optional<Mount> mount = FindMountHolding(mountInfo, c.path);
        ASSERT_TRUE(mount.has_value()) << c.path;
        EXPECT_EQ(mount->device, c.device) << c.path;
    }
    // An empty mountinfo, or one whose only mount does not hold the path, gives no value.
    EXPECT_FALSE(FindMountHolding("", "/home").has_value());
    EXPECT_FALSE(
        FindMountHolding("23 21 8:3 / /home rw - ext4 /dev/sda3 rw\n", "/etc").has_value());
}

} // namespace
} // namespace kartotex
