// `compare A B`: each side a stored record or a folder, the lines and the closing line it prints,
// the same as JSON, and its exit status as `diff` gives it.

#include "core/scan/ScanTestFolder.h"
#include "support/CommandFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace kartotex {
namespace {

// Two folders filled alike, so the copy starts as an exact copy of the source; tests change the
// copy or a fresh folder, never the source, which StoreSource saves as records.
class CompareCommandTest : public CommandFixture {
  protected:
    scantest::ScanTestFolder source;
    scantest::ScanTestFolder copy;

    CompareCommandTest() {
        Fill(source);
        Fill(copy);
    }
    // Three files on two levels, 9 bytes in all, so nested paths such as d/y.txt appear in the
    // output.
    static void Fill(const scantest::ScanTestFolder& folder) {
        folder.File("x.txt", "xxx");
        folder.File("d/y.txt", "yy");
        folder.File("d/z.txt", "zzzz");
    }
    static QString PathOf(const scantest::ScanTestFolder& folder) {
        return QString::fromStdString(folder.Path());
    }
    // The source stored twice: "Otisky" with the fingerprints of its files, "Holý" without.
    void StoreSource() {
        // Both scans use the Dokumenty filter and --save and differ only in name and
        // --fingerprints, so a case can pick comparison by content or by name and size.
        const QStringList scan{"scan", PathOf(source), "--filter", "Dokumenty", "--save"};
        ASSERT_EQ(Run(scan + QStringList{"--name", "Otisky", "--fingerprints"}), 0)
            << err.toStdString();
        ASSERT_EQ(Run(scan + QStringList{"--name", "Holý"}), 0) << err.toStdString();
    }
};

// Each case fills a fresh folder, applies its change and compares A with it; the status is 0 when
// every file of A is in B and 1 otherwise.
TEST_F(CompareCommandTest, TellsWhatOfAIsNotInBByContentWhereBothHaveFingerprints) {
    struct Case {
        const char* what;
        std::function<void(const scantest::ScanTestFolder&)> change; // made to the copy
        QString a; // a record's name, else the source folder
        int status;
        std::string out;
    };
    const auto same = [](const scantest::ScanTestFolder&) {};
    const auto otherContent = [](const scantest::ScanTestFolder& f) { f.File("x.txt", "XXX"); };
    // The cases show which rule matches: a renamed file is found only by content, and other
    // content at the same size is caught by content but passes by name and size.
    const Case cases[] = {
        {"an exact copy, folder to folder", same, "", 0, "Každý soubor z A je i v B.\n"},
        {"a file renamed, found by its content",
         [](const scantest::ScanTestFolder& f) {
             // Moving x.txt to d/x2.txt changes both its name and its folder, so only a
             // fingerprint can match it.
             std::filesystem::rename(f / "x.txt", f / "d/x2.txt");
         },
         "Otisky", 0, "Každý soubor z A je i v B.\n"},
        {"other content at the same size, by content", otherContent, "Otisky", 1,
         "~ x.txt\t[otisk]\nNe každý soubor z A je v B: chybí 0, jiný obsah má 1.\n"},
        {"other content at the same size, guessed by name and size", otherContent, "Holý", 0,
         "Každý soubor z A je i v B.\n"},
        {"a file missing, by name and size",
         [](const scantest::ScanTestFolder& f) { std::filesystem::remove(f / "d/y.txt"); }, "Holý",
         1,
         "- d/y.txt\t[jméno a velikost]\n"
         "Ne každý soubor z A je v B: chybí 1, jiný obsah má 0.\n"},
    };
    StoreSource();
    for (const Case& c : cases) {
        // A fresh folder per case keeps one case's change out of the next.
        scantest::ScanTestFolder fresh;
        Fill(fresh);
        c.change(fresh);
        // An empty name stands for the source folder, so the first case compares two folders with
        // no record.
        const QString a = c.a.isEmpty() ? PathOf(source) : c.a;
        EXPECT_EQ(Run({"compare", a, PathOf(fresh)}), c.status) << c.what;
        EXPECT_EQ(out.toStdString(), c.out) << c.what;
        EXPECT_EQ(err, "") << c.what;
    }
    // B a record too; a folder of the record's name would not be read in its place.
    EXPECT_EQ(Run({"compare", PathOf(copy), "Otisky"}), 0);
    EXPECT_EQ(out, "Každý soubor z A je i v B.\n");
}

// The copy gets one change of each kind: d/y.txt removed, n.txt added, x.txt rewritten at the same
// size; against the fingerprinted record all three are expected by content.
TEST_F(CompareCommandTest, JsonGivesEachLineAndTheVerdictAsObjects) {
    StoreSource();
    copy.File("x.txt", "XXX");
    std::filesystem::remove(copy / "d/y.txt");
    copy.File("n.txt", "n");
    EXPECT_EQ(Run({"compare", "Otisky", PathOf(copy), "--json"}), 1);
    QJsonArray lines;
    // Each non-empty output line must parse alone as one JSON object, and the verdict object comes
    // last.
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(line.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        lines.append(parsed.object());
    }
    const QJsonArray expected{
        QJsonObject{{"kind", "only-in-a"}, {"path", "d/y.txt"}, {"by", "content"}},
        QJsonObject{{"kind", "only-in-b"}, {"path", "n.txt"}, {"by", "content"}},
        QJsonObject{{"kind", "different"}, {"path", "x.txt"}, {"by", "content"}},
        QJsonObject{{"all-of-a-in-b", false},
                    {"same-by-content", 1},
                    {"same-by-name-and-size", 0},
                    {"message", "Ne každý soubor z A je v B: chybí 1, jiný obsah má 1."}},
    };
    EXPECT_EQ(lines, expected);
}

// Status 2 with nothing on standard output covers both a side that is neither a record nor a
// readable folder and wrong word counts or options.
TEST_F(CompareCommandTest, AnUnknownSideOrBadUsageIsAnError) {
    StoreSource();
    const QString missingFolder = PathOf(copy) + "/nothing-here";
    struct Case {
        QStringList words;
        QString err;
    };
    // A case with an empty message expects the usage text, which starts with Použití:, instead of
    // a message naming the side.
    const Case cases[] = {
        {{"compare", "Nikdo", "Otisky"},
         "'Nikdo' není uložený záznam ani složka, kterou lze přečíst.\n"},
        {{"compare", "Otisky", missingFolder},
         "'" + missingFolder + "' není uložený záznam ani složka, kterou lze přečíst.\n"},
        {{"compare", "Otisky"}, ""},
        {{"compare", "Otisky", "Holý", "Otisky"}, ""},
        {{"compare", "Otisky", "Holý", "--bogus"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.words), 2) << c.words.join(' ').toStdString();
        EXPECT_EQ(out, "") << c.words.join(' ').toStdString();
        if (c.err.isEmpty()) {
            EXPECT_TRUE(err.startsWith("Použití:")) << err.toStdString();
        } else {
            EXPECT_EQ(err, c.err);
        }
    }
}

} // namespace
} // namespace kartotex
