// `fingerprint NAME PLACE`: reads only the files of a record that lack a fingerprint, tells what
// it read, and keeps the others' when a file cannot be read or is no longer the one listed.

#include "core/scan/ScanTestFolder.h"
#include "platform/LocalPath.h"
#include "support/CommandFixture.h"
#include "support/CompanionExtras.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kartotex {
namespace {

namespace fs = std::filesystem;

// SetUp saves the place as record Disk without fingerprints; Fingerprinted reads back from the
// catalogue files which paths of a record have one.
class FingerprintCommandTest : public CommandFixture {
  protected:
    scantest::ScanTestFolder place;

    // The place scanned as "Disk" without fingerprints.
    void SetUp() override {
        place.File("a.txt", "aaa");
        place.File("d/b.txt", "bbbb");
        place.File("c.txt", "cc");
        // A fatal failure in SetUp skips the test body, so no test runs against a record that was
        // never saved.
        ASSERT_EQ(Run({"scan", Place(), "--filter", "Dokumenty", "--name", "Disk", "--save"}), 0)
            << err.toStdString();
    }
    QString Place() const { return QString::fromStdString(place.Path()); }
    std::set<std::string> Fingerprinted(const std::string& name = "Disk") const {
        const CataloguePaths paths = CataloguePathsIn(LocalPath(home.path()));
        return test::FingerprintedPaths(paths, test::ListedEntry(paths, name));
    }
};

TEST_F(FingerprintCommandTest, ReadsOnlyTheFilesWithoutAFingerprint) {
    // Files of 3, 4 and 2 bytes give the 9 bytes reported; the summary goes to standard error
    // while standard output stays empty.
    EXPECT_EQ(Run({"fingerprint", "Disk", Place()}), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.toStdString(),
              "Otisky spočítány: 3 souborů (9 byte), již známé: 0, nepřečtené: 0.\n");
    const std::set<std::string> all{"a.txt", "c.txt", "d/b.txt"};
    EXPECT_EQ(Fingerprinted(), all);

    // The second run names the record in lower case and finds all three fingerprints known, so it
    // reads nothing.
    EXPECT_EQ(Run({"fingerprint", "disk", Place()}), 0);
    EXPECT_EQ(err.toStdString(),
              "Otisky spočítány: 0 souborů (0 byte), již známé: 3, nepřečtené: 0.\n");
    EXPECT_EQ(Fingerprinted(), all);
}

TEST_F(FingerprintCommandTest, AFileThatCannotBeReadIsToldAndTheOthersKept) {
    struct Case {
        const char* what;
        std::function<void(scantest::ScanTestFolder& medium)> spoil; // spoils d/b.txt
        std::string told;
    };
    std::vector<Case> cases{
        {"vanished", [](scantest::ScanTestFolder& m) { fs::remove(m / "d/b.txt"); },
         "Soubor chybí: "},
        {"a FIFO in its place",
         [](scantest::ScanTestFolder& m) {
             fs::remove(m / "d/b.txt");
             ASSERT_EQ(::mkfifo((m / "d/b.txt").c_str(), 0600), 0);
         },
         "Nejde o obyčejný soubor, nečte se: "},
        // Its fingerprint would be taken for the content the record lists.
        {"rewritten since the scan", [](scantest::ScanTestFolder& m) { m.File("d/b.txt", "b"); },
         "Soubor se od uložení záznamu změnil, jeho otisk se nepočítá: "},
    };
    // Permissions do not stop root.
    if (::geteuid() != 0) {
        cases.push_back({"unreadable", [](scantest::ScanTestFolder& m) { m.Lock("d/b.txt"); },
                         "Soubor nelze přečíst: "});
    }
    // Each case saves a fresh record of the same three files, then spoils d/b.txt: the other two,
    // of 3 and 2 bytes, give the 5 bytes reported, the status is 1 and only their fingerprints are
    // kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place.File("d/b.txt", "bbbb");
        const QString name = QString("Disk ") + c.what;
        ASSERT_EQ(Run({"scan", Place(), "--filter", "Dokumenty", "--name", name, "--save"}), 0);
        c.spoil(place);
        EXPECT_EQ(Run({"fingerprint", name, Place()}), 1);
        EXPECT_EQ(err.toStdString(),
                  c.told + place.Path() + "/d/b.txt\n" +
                      "Otisky spočítány: 2 souborů (5 byte), již známé: 0, nepřečtené: 1.\n");
        EXPECT_EQ(Fingerprinted(name.toStdString()), (std::set<std::string>{"a.txt", "c.txt"}));
        // Removing the spoiled path lets the next case start with no file there rather than a FIFO
        // or a locked file.
        fs::remove(place / "d/b.txt");
    }
}

TEST_F(FingerprintCommandTest, AnUnknownRecordOrAMissingPlaceIsRefused) {
    struct Case {
        QStringList words;
        int status;
        std::string err; // empty: the usage
    };
    // A missing place gives status 1 with a device message; a missing, extra or empty place word
    // gives status 2 and the usage.
    const Case cases[] = {
        {{"fingerprint", "Nikdo", Place()}, 1, "Záznam 'Nikdo' neexistuje.\n"},
        {{"fingerprint", "Disk", Place() + "/nothing-here"}, 1, "Zařízení není připraveno...\n"},
        {{"fingerprint", "Disk"}, 2, ""},
        {{"fingerprint", "Disk", Place(), "extra"}, 2, ""},
        {{"fingerprint", "Disk", ""}, 2, ""},
    };
    for (const Case& c : cases) {
        const std::string words = c.words.join(' ').toStdString();
        EXPECT_EQ(Run(c.words), c.status) << words;
        if (c.err.empty()) {
            EXPECT_TRUE(err.startsWith("Použití:")) << words;
        } else {
            EXPECT_EQ(err.toStdString(), c.err) << words;
        }
    }
    // After every refusal the record still has no fingerprint.
    EXPECT_EQ(Fingerprinted(), std::set<std::string>{});
}

} // namespace
} // namespace kartotex
