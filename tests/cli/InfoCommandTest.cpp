/*
 * Tests the `info` command on a catalogue of two records written into the fixture's home, where
 * only records given extras through test::AttachExtras carry details of their medium. Each test
 * calls the fixture's Run, which fills out and err, and compares two forms. The plain form prints
 * each known detail on its own line. The --json form is a single line holding the name and a
 * medium object, or null. A name is matched without regard to case, so "fotky" finds the record
 * Fotky.
 */
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"
#include "support/CompanionExtras.h"
#include "support/SampleMedium.h"
#include "support/TimeZoneRestorer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kartotex {
namespace {

class InfoCommandTest : public CommandFixture {
  protected:
    // Each test starts from both records with the same sample items and no extras, so each test
    // attaches only what it checks.
    void SetUp() override {
        CatalogueBuilder catalogue;
        catalogue.Add("Fotky", SampleItems()).Add("Hudba", SampleItems());
        catalogue.WriteTo(home.path().toStdString());
    }
    // The label holds a tab, so the plain form must quote it with an escaped \t while the JSON
    // form keeps the tab itself.
    static RecordExtras Extras() {
        RecordExtras extras;
        // A tab in a label reaches no terminal as it is.
        extras.medium = test::SampleMedium("M\xC3\xA1j\tdisk");
        return extras;
    }
};

TEST_F(InfoCommandTest, PrintsEachDetailOfTheMediumOnALine) {
    // The plain form prints the scan moment by the time zone, so fixing the zone keeps the
    // expected text the same on every machine; the JSON form below holds the raw count of seconds.
    const test::TimeZoneRestorer zone("UTC0");
    test::AttachExtras(home.path().toStdString(), "Fotky", Extras());
    EXPECT_EQ(Run({"info", "fotky"}), 0);
    // Sizes are split into Mb and Kb: 5500000 bytes is 5 × 1048576 = 5242880 plus 257120, and
    // 257120 / 1024 is 251 and a remainder, so "5 Mb 251 Kb"; 1024 bytes gives "1 Kb " with an
    // empty Mb part and a trailing space.
    EXPECT_EQ(out, "Záznam: Fotky\n"
                   "Jmenovka: \"Máj\\tdisk\"\n"
                   "UUID: 1234-ABCD\n"
                   "Souborový systém: vfat\n"
                   "Zařízení: /dev/sdb1\n"
                   "Přípojný bod: /media/eva/FOTKY\n"
                   "Celkem: 5 Mb 251 Kb\n"
                   "Volné: 1 Kb \n"
                   "Naskenováno: 14.11.2023 22:13:20\n");
    EXPECT_EQ(err, "");

    // The name is given in its stored case here; the whole answer must be one JSON line ending in
    // a newline.
    EXPECT_EQ(Run({"info", "Fotky", "--json"}), 0);
    ASSERT_TRUE(out.endsWith('\n'));
    ASSERT_EQ(out.count('\n'), 1);
    const QJsonObject info = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(info["name"].toString(), "Fotky");
    const QJsonObject medium = info["medium"].toObject();
    EXPECT_EQ(medium.size(), 8);
    EXPECT_EQ(medium["label"].toString(), "Máj\tdisk");
    EXPECT_EQ(medium["uuid"].toString(), "1234-ABCD");
    EXPECT_EQ(medium["fileSystem"].toString(), "vfat");
    EXPECT_EQ(medium["device"].toString(), "/dev/sdb1");
    EXPECT_EQ(medium["mountPoint"].toString(), "/media/eva/FOTKY");
    EXPECT_EQ(medium["totalBytes"].toDouble(), 5500000);
    EXPECT_EQ(medium["freeBytes"].toDouble(), 1024);
    EXPECT_EQ(medium["scanMoment"].toDouble(), 1700000000);
}

// A record stored elsewhere or before its medium was kept has only its name.
TEST_F(InfoCommandTest, ARecordWithoutExtrasSaysThatNothingIsKnownOfItsMedium) {
    // Only Fotky gets extras, so Hudba has none: the plain form adds a sentence after the name,
    // and the JSON medium is null rather than an empty object.
    test::AttachExtras(home.path().toStdString(), "Fotky", Extras());
    EXPECT_EQ(Run({"info", "Hudba"}), 0);
    EXPECT_EQ(out, "Záznam: Hudba\nO médiu tohoto záznamu nejsou uloženy žádné údaje.\n");
    EXPECT_EQ(Run({"info", "Hudba", "--json"}), 0);
    EXPECT_EQ(out, "{\"name\":\"Hudba\",\"medium\":null}\n");

    // Details that were not read are left out; the record still has its medium.
    RecordExtras sparse;
    // A medium with only the device set prints just that line, and its JSON object holds only the
    // device key; an object, not null, marks that a medium was kept.
    sparse.medium.device = "server:/share";
    test::AttachExtras(home.path().toStdString(), "Hudba", sparse);
    EXPECT_EQ(Run({"info", "Hudba"}), 0);
    EXPECT_EQ(out, "Záznam: Hudba\nZařízení: server:/share\n");
    EXPECT_EQ(Run({"info", "Hudba", "--json"}), 0);
    EXPECT_EQ(out, "{\"name\":\"Hudba\",\"medium\":{\"device\":\"server:/share\"}}\n");
}

// An unknown name exits 1 with its message on err and nothing on out; a missing name, a second
// name or an unknown option is bad usage and exits 2.
TEST_F(InfoCommandTest, AnUnknownNameAndBadUsage) {
    EXPECT_EQ(Run({"info", "Nic"}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Záznam 'Nic' neexistuje.\n");
    EXPECT_EQ(Run({"info"}), 2);
    EXPECT_EQ(Run({"info", "Hudba", "Fotky"}), 2);
    EXPECT_EQ(Run({"info", "Hudba", "--xml"}), 2);
}

} // namespace
} // namespace kartotex
