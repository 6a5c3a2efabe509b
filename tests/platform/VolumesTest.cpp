/*
 * Checks the volume list's rules: which file system types count as real, which mount points count
 * as removable, how volumes are ordered and shown, and whether a volume is still mounted.
 */
#include "platform/Volumes.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

namespace kartotex {
namespace {

TEST(VolumeListTest, KeepsRealFileSystemsRemovableMediaFirst) {
    for (const char* type : {"ext4", "btrfs", "xfs", "vfat", "exfat", "iso9660", "udf", "ntfs3",
                             "nfs4", "cifs", "fuse.sshfs"}) {
        EXPECT_TRUE(IsRealFileSystem(type)) << type;
    }
    for (const char* type : {"proc", "sysfs", "tmpfs", "devtmpfs", "overlay", "squashfs", "cgroup",
                             "cgroup2", "devpts", "autofs", "", "fuse.gvfsd-fuse"}) {
        EXPECT_FALSE(IsRealFileSystem(type)) << type;
    }
    EXPECT_TRUE(IsRemovableMount("/media/jana/CD", ""));
    EXPECT_TRUE(IsRemovableMount("/run/media/jana/USB", "/dev/nonexistent1"));
    EXPECT_FALSE(IsRemovableMount("/home", "server:/home"));
    // A path merely starting with the letters "/media" is not removable.
    EXPECT_FALSE(IsRemovableMount("/mediation", ""));

    // Each volume is given as its path, its label and whether it is removable.
    std::vector<Volume> volumes = {{"/home", "", false},
                                   {"/", "root", false},
                                   {"/media/jana/USB", "USB", true},
                                   {"/media/jana/CD", "", true}};
    OrderVolumes(volumes);
    QStringList texts;
    for (const Volume& volume : volumes) {
        texts << VolumeText(volume);
    }
    // Removable volumes come first, each group in path order. A label follows the path in brackets
    // and is left out when empty.
    EXPECT_EQ(texts, (QStringList{"/media/jana/CD", "/media/jana/USB [USB]", "/ [root]", "/home"}));
    EXPECT_EQ(VolumePlace("/"), "/");
    // A slash is appended except to the root, which already ends in one.
    EXPECT_EQ(VolumePlace("/media/jana/CD"), "/media/jana/CD/");
}

TEST(VolumeListTest, TheCurrentFoldersVolumeIsStillMounted) {
    const QString current = VolumeOfFolder(QDir::currentPath());
    // The volume holding the working folder must be mounted, since the test runs in it; a made-up
    // path below it is no mount point.
    EXPECT_TRUE(IsStillMounted(current));
    EXPECT_FALSE(IsStillMounted(QDir::currentPath() + "/no-such-mount"));
}

} // namespace
} // namespace kartotex
