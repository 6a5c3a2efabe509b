// The volume watch's reading of the mount table: which volumes a change of it brought.

#include "platform/MountInfoWatch.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

// Each line is in the kernel's mountinfo form: IDs, device number, root, mount point and options,
// then "-", the file system type, the source and the super options.
const std::string kRoot = "21 1 8:2 / / rw - ext4 /dev/sda2 rw\n";
const std::string kProc = "22 21 0:21 / /proc rw - proc proc rw\n";
// The blank in the mount point is escaped as \040, and the expected result shows it decoded.
const std::string kUsb = "40 21 8:17 / /media/jan/USB\\040DISK rw - vfat /dev/sdb1 rw\n";
const std::string kCd = "41 21 11:0 / /media/jan/CD rw - iso9660 /dev/sr0 ro\n";
const std::string kTmp = "42 21 0:40 / /tmp/x rw - tmpfs tmpfs rw\n";
// This has the same mount point as kUsb but another device number and source, so it counts as
// newly brought.
const std::string kOtherOnUsb = "43 21 8:33 / /media/jan/USB\\040DISK rw - ext4 /dev/sdc1 rw\n";

TEST(NewMountPoints, AreTheRealVolumesTheTableGained) {
    const struct {
        const char* what;
        std::string before;
        std::string after;
        QStringList added;
    } cases[] = {
        {"nothing changed", kRoot + kProc + kUsb, kRoot + kProc + kUsb, {}},
        {"a volume mounted, its blank decoded",
         kRoot + kProc,
         kRoot + kProc + kUsb,
         {"/media/jan/USB DISK"}},
        {"two at once, in the table's order",
         kRoot,
         kRoot + kCd + kUsb,
         {"/media/jan/CD", "/media/jan/USB DISK"}},
        {"an unmount tells nothing", kRoot + kUsb, kRoot, {}},
        {"the kernel's own file systems are no volumes", kRoot, kRoot + kProc + kTmp, {}},
        {"another device on the same mount point",
         kRoot + kUsb,
         kRoot + kOtherOnUsb,
         {"/media/jan/USB DISK"}},
        {"a line of another form is skipped", kRoot, kRoot + "nonsense\n" + kCd, {"/media/jan/CD"}},
    };
    for (const auto& c : cases) {
        // Results are compared as ordered lists: they follow the after-table's line order, as in
        // the case where kCd comes before kUsb.
        EXPECT_EQ(NewMountPoints(c.before, c.after), c.added) << c.what;
    }
}

} // namespace
} // namespace kartotex
