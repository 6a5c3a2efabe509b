// `verify NAME PLACE`: the medium read again against the record's fingerprints, each kind of
// difference printed on its own line, and the exit status: 0 when it matches, 1 when it differs,
// 2 on an error.

#include "core/scan/ScanTestFolder.h"
#include "support/CommandFixture.h"
#include "support/MediumChanges.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace kartotex {
namespace {

namespace fs = std::filesystem;

using test::CopyKeepingTimes;
using test::Damage;

// Each test starts from a three-file medium saved as "Disk" with fingerprints, so a clean verify
// checks three.
class VerifyCommandTest : public CommandFixture {
  protected:
    scantest::ScanTestFolder folder;
    fs::path medium = folder / "medium";
    // Untouched copy used to restore the medium before every case.
    fs::path pristine = folder / "pristine";

    // The medium scanned with fingerprints as "Disk", and a copy of it as it was then.
    void SetUp() override {
        folder.File("medium/a.txt", "aaa");
        folder.File("medium/d/b.txt", "bbbb");
        folder.File("medium/c.txt", "cc");
        ASSERT_EQ(Run({"scan", Medium(), "--filter", "Dokumenty", "--name", "Disk", "--save",
                       "--fingerprints"}),
                  0)
            << err.toStdString();
        // Copied with its file times, so a restored medium matches the record again.
        ASSERT_EQ(CopyKeepingTimes(medium, pristine), 0);
    }
    QString Medium() const { return QString::fromStdString(medium.string()); }
};

TEST_F(VerifyCommandTest, PrintsEachKindOfDifference) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        int status;
        std::string out;
    };
    // The verified count drops by one for a damaged, changed, missing or moved file, while a new
    // file leaves all three to check. '!' marks content that no longer matches its fingerprint,
    // and '~' marks c.txt made longer by appending.
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}, 0, "Médium odpovídá záznamu. Ověřených otisků: 3.\n"},
        {"damaged content", [](const fs::path& m) { Damage(m / "d/b.txt"); }, 1,
         "! d/b.txt\nMédium se od záznamu liší. Ověřených otisků: 2.\n"},
        {"a changed file",
         [](const fs::path& m) { std::ofstream(m / "c.txt", std::ios::app) << "more"; }, 1,
         "~ c.txt\nMédium se od záznamu liší. Ověřených otisků: 2.\n"},
        {"a missing file", [](const fs::path& m) { fs::remove(m / "a.txt"); }, 1,
         "- a.txt\nMédium se od záznamu liší. Ověřených otisků: 2.\n"},
        {"a new file", [](const fs::path& m) { std::ofstream(m / "n.txt") << "n"; }, 1,
         "+ n.txt\nMédium se od záznamu liší. Ověřených otisků: 3.\n"},
        {"a moved file", [](const fs::path& m) { fs::rename(m / "c.txt", m / "d/c.txt"); }, 1,
         "> c.txt -> d/c.txt\nMédium se od záznamu liší. Ověřených otisků: 2.\n"},
    };
    for (const Case& c : cases) {
        // Each case restarts from the pristine copy, so the changes never add up across cases.
        fs::remove_all(medium);
        ASSERT_EQ(CopyKeepingTimes(pristine, medium), 0);
        c.change(medium);
        EXPECT_EQ(Run({"verify", "Disk", Medium()}), c.status) << c.what;
        EXPECT_EQ(out.toStdString(), c.out) << c.what;
        EXPECT_EQ(err, "") << c.what;
    }
}

TEST_F(VerifyCommandTest, AnUnknownRecordOneWithoutFingerprintsAMissingPlaceOrBadUsageIsAnError) {
    struct Case {
        QStringList words;
        QString err; // empty: the usage
    };
    // Holý is the same medium saved without fingerprints.
    ASSERT_EQ(Run({"scan", Medium(), "--filter", "Dokumenty", "--name", "Holý", "--save"}), 0)
        << err.toStdString();
    // An unknown record, a record without fingerprints and a missing place all exit 2 here. An
    // empty place string counts as bad usage.
    const Case cases[] = {
        {{"verify", "Nikdo", Medium()}, "Záznam 'Nikdo' neexistuje.\n"},
        {{"verify", "Holý", Medium()},
         "Záznam 'Holý' nemá uložené otisky obsahu souborů, jeho médium nelze ověřit. Nejprve "
         "spočítejte otisky.\n"},
        {{"verify", "Disk", Medium() + "/nothing-here"}, "Zařízení není připraveno...\n"},
        {{"verify", "Disk"}, ""},
        {{"verify", "Disk", Medium(), "extra"}, ""},
        {{"verify", "Disk", ""}, ""},
    };
    for (const Case& c : cases) {
        const std::string words = c.words.join(' ').toStdString();
        EXPECT_EQ(Run(c.words), 2) << words;
        EXPECT_EQ(out, "") << words;
        if (c.err.isEmpty()) {
            EXPECT_TRUE(err.startsWith("Použití:")) << words;
        } else {
            EXPECT_EQ(err.toStdString(), c.err.toStdString()) << words;
        }
    }
}

} // namespace
} // namespace kartotex
