// `which PATH`: the records whose medium holds the path.

#include "cli/WhichCommand.h"
#include "core/app/RecordLoadSave.h"
#include "platform/LocalPath.h"
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

// Builds an empty catalogue and a fake system folder, so volumes are looked up in a test mountinfo
// and a test by-uuid link rather than the machine's own.
class WhichCommandTest : public CommandFixture {
  protected:
    WhichCommandTest() {
        CatalogueBuilder().WriteTo(LocalPath(home.path()));
        // A fake system: the medium folder mounted from a device of the test's own, which
        // udev's links name.
        std::filesystem::create_directories(medium / "music");
        std::filesystem::create_directories(sources.diskLinks / "by-uuid");
        test::WriteFile(system / "sdb1", "");
        // From system/disk/by-uuid, the link climbs two levels and resolves to system/sdb1, the
        // device the medium is mounted from.
        std::filesystem::create_symlink("../../sdb1", sources.diskLinks / "by-uuid" / "5E2F-11AA");
        // Two mounts: the root filesystem, and system/medium as vfat from system/sdb1. The mount
        // point is canonical so it matches the resolved path of the folder asked about.
        test::WriteFile(sources.mountInfo, "21 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
                                           "40 21 8:17 / " +
                                               std::filesystem::canonical(medium).string() +
                                               " rw - vfat " + (system / "sdb1").string() +
                                               " rw\n");
    }

    // Saves the sample items as a record whose medium has the given UUID, failing the test at once
    // if storing fails.
    void Store(const std::string& name, const std::string& uuid) {
        RecordExtras extras;
        extras.medium.uuid = uuid;
        ASSERT_TRUE(StoreRecordAs(CataloguePathsIn(LocalPath(home.path())), name,
                                  TableOf(SampleItems()), {}, extras)
                        .ok);
    }

    // Calls WhichCommand directly with the fake sources, capturing out and err; Run would consult
    // the real system instead.
    int Which(const QString& path, bool json = false) {
        out.clear();
        err.clear();
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        return WhichCommand(home.path(), {path, json}, outStream, errStream, sources);
    }

    test::TempFolder system;
    std::filesystem::path medium = system / "medium";
    MediumSources sources{system / "mountinfo", system / "disk"};
};

TEST_F(WhichCommandTest, PrintsEveryRecordOfThePathsVolume) {
    // Jinde's UUID belongs to no mount, so only the two records on 5E2F-11AA print. A name with a
    // tab is quoted and escaped in text and escaped in JSON.
    Store("Jinde", "0000-1111");
    Store("Hudba", "5E2F-11AA");
    Store("Hudba\tklon", "5E2F-11AA");
    const QString music = QString::fromStdString((medium / "music").string());

    EXPECT_EQ(Which(music), 0);
    EXPECT_EQ(out, "Hudba\n\"Hudba\\tklon\"\n");
    EXPECT_EQ(err, "");
    EXPECT_EQ(Which(music, true), 0);
    EXPECT_EQ(out, "{\"name\":\"Hudba\"}\n{\"name\":\"Hudba\\tklon\"}\n");
}

TEST_F(WhichCommandTest, NoRecordOrNoPathIsExitOne) {
    Store("Jinde", "0000-1111");
    // No record on the volume gives exit 1 with nothing printed.
    EXPECT_EQ(Which(QString::fromStdString(medium.string())), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");

    // Through Run, a missing path is reported as a device not ready, still with exit 1.
    EXPECT_EQ(Run({"which", home.path() + "/chybí"}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Zařízení není připraveno...\n");
}

TEST_F(WhichCommandTest, TheCommandLineTakesOnePathAndJson) {
    // --json may come before the path. No record holds the home folder's volume, so the run exits
    // 1 silently.
    EXPECT_EQ(Run({"which", "--json", home.path()}), 1);
    EXPECT_EQ(err, "");
    // No path, two paths, an unknown option and an empty path are usage errors.
    for (const QStringList& words :
         {QStringList{"which"}, QStringList{"which", "a", "b"}, QStringList{"which", "--all", "a"},
          QStringList{"which", ""}}) {
        EXPECT_EQ(Run(words), 2) << words.join(' ').toStdString();
        EXPECT_TRUE(err.startsWith("Použití:"));
    }
}

} // namespace
} // namespace kartotex
