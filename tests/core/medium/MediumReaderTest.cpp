/*
 * Checks how a medium is identified. ProbeVolume reads the label, UUID and file system type from a
 * volume image, and DecodeUdevName undoes the escapes in udev link names. ReadMediumIdentity finds
 * the mount holding a path in the mountinfo file named by MediumSources and probes that mount's
 * device. When the device cannot be read, it takes the names from the by-uuid and by-label link
 * folders, and it also reads the space of the place. The tests make real images with mkfs and
 * genisoimage and give the reader a fake mountinfo and fake link folders.
 */
#include "core/medium/MediumReader.h"
#include "core/medium/DiskLinks.h"
#include "core/medium/VolumeProbe.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kartotex {
namespace {

// Runs a shell command with the system folders where the mkfs tools live on the path.
bool Shell(const std::string& command) {
    // The tools' output is discarded; only the exit status counts, with 0 meaning success.
    const std::string withTools = "PATH=\"$PATH:/usr/sbin:/sbin\" " + command + " >/dev/null 2>&1";
    return std::system(withTools.c_str()) == 0;
}

std::string Quoted(const std::filesystem::path& path) {
    // Single quotes keep the temporary path one word for the shell.
    return "'" + path.string() + "'";
}

TEST(VolumeProbe, ReadsLabelUuidAndTypeOfFileSystemImages) {
    const test::TempFolder folder;
    const std::filesystem::path ext4 = folder / "ext4.img";
    const std::filesystem::path vfat = folder / "vfat.img";
    const std::filesystem::path iso = folder / "cd.iso";
    const std::filesystem::path controls = folder / "controls.img";
    std::filesystem::create_directory(folder / "cd");
    test::WriteFile(folder / "cd" / "song.mp3", "x");
    // Each image is a fixed-size empty file made by truncate and then formatted in place with the
    // label and ID given.
    ASSERT_TRUE(Shell("truncate -s 8M " + Quoted(ext4) +
                      " && mkfs.ext4 -q -F -L 'Zaloha 2020' -U " +
                      "0f5c8d0e-6a4e-4c1b-9d1e-2b7f0c3a9e11 " + Quoted(ext4)));
    ASSERT_TRUE(Shell("truncate -s 2M " + Quoted(vfat) + " && mkfs.vfat -n FOTKY -i 1234ABCD " +
                      Quoted(vfat)));
    // The ISO holds the one file of the cd folder. Its UUID is not chosen here, so the test only
    // checks that one is found.
    ASSERT_TRUE(
        Shell("genisoimage -quiet -V 'Moje CD' -o " + Quoted(iso) + " " + Quoted(folder / "cd")));
    // A tab, and a byte that is no UTF-8: the label is kept as the bytes it is.
    ASSERT_TRUE(Shell("truncate -s 8M " + Quoted(controls) +
                      " && mkfs.ext4 -q -F -L \"$(printf 'a\\tb\\377')\" " + Quoted(controls)));

    const struct {
        std::filesystem::path image;
        std::string label;
        std::string uuid; // empty: any
        std::string fileSystem;
    } cases[] = {
        {ext4, "Zaloha 2020", "0f5c8d0e-6a4e-4c1b-9d1e-2b7f0c3a9e11", "ext4"},
        {vfat, "FOTKY", "1234-ABCD", "vfat"},
        {iso, "Moje CD", "", "iso9660"},
        {controls, "a\tb\xFF", "", "ext4"},
    };
    for (const auto& c : cases) {
        const std::optional<ProbedVolume> probed = ProbeVolume(c.image);
        ASSERT_TRUE(probed.has_value()) << c.image;
        EXPECT_EQ(probed->label, c.label) << c.image;
        EXPECT_EQ(probed->fileSystem, c.fileSystem) << c.image;
        if (c.uuid.empty()) {
            EXPECT_FALSE(probed->uuid.empty()) << c.image;
        } else {
            // The vfat ID given as 1234ABCD comes back split as "1234-ABCD".
            EXPECT_EQ(probed->uuid, c.uuid) << c.image;
        }
    }
}

TEST(VolumeProbe, FindsNothingWhereNoVolumeIs) {
    const test::TempFolder folder;
    test::WriteFile(folder / "zeros.img", std::string(64 * 1024, '\0'));
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // None of these holds a volume: zeros, a missing file, a named pipe and an empty path each
    // give no value.
    for (const char* name : {"zeros.img", "missing.img", "pipe", ""}) {
        EXPECT_FALSE(ProbeVolume(folder / name).has_value()) << name;
    }
    EXPECT_FALSE(ProbeVolume("/dev/null").has_value());
}

TEST(DiskLinks, DecodesUdevEscapes) {
    const struct {
        const char* name;
        const char* decoded;
    } cases[] = {
        {"FOTKY", "FOTKY"},     {"Moje\\x20CD", "Moje CD"},
        {"a\\x2fb", "a/b"},     {"\\xc3\\x81\\xC3\\x81", "\xC3\x81\xC3\x81"},
        {"tab\\x09", "tab\t"},  {"\\xff", "\xFF"},
        {"bad\\x2", "bad\\x2"}, {"bad\\xzz", "bad\\xzz"},
        {"\\\\x20", "\\ "},
    };
    // Traced: a backslash, x and two hex digits of either case become that byte. "bad\\x2" and
    // "bad\\xzz" lack two hex digits and stay as written. In "\\\\x20" the first backslash is kept
    // and the second starts the escape, giving a backslash and a space.
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeUdevName(c.name), c.decoded) << c.name;
    }
}

// A fake system: a mountinfo that mounts the test's folder from a "device" of the test's own,
// and udev's link folders beside it.
struct FakeSystem {
    test::TempFolder folder;
    std::filesystem::path place = folder / "medium";
    // Both sources lie inside the temporary folder, so the reader is given the test's files
    // instead of the system's.
    MediumSources sources{folder / "mountinfo", folder / "disk"};

    FakeSystem() {
        // The photos subfolder lets a test ask for a path below the mount point rather than the
        // mount point itself.
        std::filesystem::create_directories(place / "photos");
        std::filesystem::create_directories(sources.diskLinks / "by-uuid");
        std::filesystem::create_directories(sources.diskLinks / "by-label");
    }
    // Writes two lines: the root file system, and the place mounted from the given device with the
    // given type. The place is written resolved, as the tests compare mountPoint with
    // canonical(place).
    void Mount(const std::filesystem::path& device, const std::string& type) {
        test::WriteFile(sources.mountInfo, "21 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
                                           "40 21 8:17 / " +
                                               std::filesystem::canonical(place).string() +
                                               " rw - " + type + " " + device.string() + " rw\n");
    }
};

TEST(MediumReader, ReadsTheVolumeHoldingThePlaceFromItsDevice) {
    FakeSystem system;
    const std::filesystem::path device = system.folder / "sdb1";
    ASSERT_TRUE(Shell("truncate -s 2M " + Quoted(device) + " && mkfs.vfat -n FOTKY -i 1234ABCD " +
                      Quoted(device)));
    system.Mount(device, "vfat");

    // The path lies below the mount point, so its mount is found as the one holding it. 1700000000
    // comes back unchanged as scanMoment.
    const MediumIdentity identity =
        ReadMediumIdentity(system.place / "photos", 1700000000, system.sources);
    EXPECT_EQ(identity.label, "FOTKY");
    EXPECT_EQ(identity.uuid, "1234-ABCD");
    EXPECT_EQ(identity.fileSystem, "vfat");
    EXPECT_EQ(identity.device, device.string());
    EXPECT_EQ(identity.mountPoint, std::filesystem::canonical(system.place).string());
    EXPECT_EQ(identity.scanMoment, 1700000000);
    ASSERT_TRUE(identity.totalBytes.has_value());
    ASSERT_TRUE(identity.freeBytes.has_value());
    // The sizes come from the real file system under the temporary folder, so only their presence
    // and their order are checked.
    EXPECT_GT(*identity.totalBytes, 0u);
    EXPECT_LE(*identity.freeBytes, *identity.totalBytes);
}

// A disk only root may read has no superblock to read; udev's links still name it.
TEST(MediumReader, ReadsTheNamesOfAnUnreadableDeviceFromUdevLinks) {
    FakeSystem system;
    const std::filesystem::path device = system.folder / "sdc1";
    // An empty file stands for the unreadable device: probing it finds no volume.
    test::WriteFile(device, "");
    // The links are relative to their own folder, so "../../sdc1" from disk/by-uuid leads to the
    // device file in the test folder.
    std::filesystem::create_symlink("../../sdc1",
                                    system.sources.diskLinks / "by-uuid" / "5E2F-11AA");
    std::filesystem::create_symlink("../../sdc1", system.sources.diskLinks / "by-label" /
                                                      "M\\xc3\\x81J\\x20DISK");
    // This link leads to another device, so its name must not become the label.
    std::filesystem::create_symlink("../../other", system.sources.diskLinks / "by-label" / "JINY");
    system.Mount(device, "exfat");

    const MediumIdentity identity = ReadMediumIdentity(system.place, 0, system.sources);
    EXPECT_EQ(identity.uuid, "5E2F-11AA");
    // The label is the link's name, decoded by the udev escape rules.
    EXPECT_EQ(identity.label, "M\xC3\x81J DISK");
    EXPECT_EQ(identity.fileSystem, "exfat");
    EXPECT_EQ(identity.device, device.string());
}

TEST(MediumReader, LeavesEmptyWhatCannotBeRead) {
    FakeSystem system;
    // A mount source that is no device: nothing to probe, no link to look for.
    system.Mount("server:/share", "nfs4");
    // With a non-device source, the type and the source still come from mountinfo.
    MediumIdentity identity = ReadMediumIdentity(system.place, 5, system.sources);
    EXPECT_EQ(identity.fileSystem, "nfs4");
    EXPECT_EQ(identity.device, "server:/share");
    EXPECT_TRUE(identity.label.empty());
    EXPECT_TRUE(identity.uuid.empty());

    // No mountinfo: the space is still read.
    std::filesystem::remove(system.sources.mountInfo);
    identity = ReadMediumIdentity(system.place, 5, system.sources);
    // Without mountinfo there is no mount, and so no device or mount point, but the place itself
    // can still be measured.
    EXPECT_TRUE(identity.mountPoint.empty());
    EXPECT_TRUE(identity.device.empty());
    EXPECT_TRUE(identity.totalBytes.has_value());

    // A place that does not exist: nothing but the moment.
    identity = ReadMediumIdentity(system.folder / "missing", 5, system.sources);
    EXPECT_EQ(identity.scanMoment, 5);
    EXPECT_TRUE(identity.fileSystem.empty());
    EXPECT_FALSE(identity.totalBytes.has_value());
    EXPECT_FALSE(identity.freeBytes.has_value());
}

} // namespace
} // namespace kartotex
