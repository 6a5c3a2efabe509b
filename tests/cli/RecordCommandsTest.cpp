/*
 * Tests the `delete` and `rename` commands on a hand-written catalogue of three records. The list
 * file holds a name line and three number lines for each record, and the data file holds the
 * records' bytes one after another. Both files are compared byte for byte after each change and
 * after each refusal, which must leave them exactly as written in SetUp.
 */
#include "support/CommandFixture.h"

#include "core/app/Messages.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

// Records of 4, 3 and 2 bytes at positions 1, 5 and 8, their numbers in both forms.
const std::string kList = "Hudba\r\n 1 \r\n 4 \r\n 1 \r\n"
                          "Filmy\r\n5\r\n3\r\n2\r\n"
                          "Fotky\r\n 8 \r\n 2 \r\n 3 \r\n";
// With positions counted from 1, "hhhh" at 1 to 4 belongs to Hudba, "fff" at 5 to 7 to Filmy and
// "oo" at 8 to 9 to Fotky.
const std::string kData = "hhhhfffoo";

class RecordCommandsTest : public CommandFixture {
  protected:
    // Both files are written afresh before each test, so a change made by one test never reaches
    // another.
    void SetUp() override {
        Write("data/cdlist.idx", kList);
        Write("data/cddata.idx", kData);
    }
    void ExpectUnchanged(const std::string& what) const {
        EXPECT_EQ(Read("data/cdlist.idx"), QByteArray::fromStdString(kList)) << what;
        EXPECT_EQ(Read("data/cddata.idx"), QByteArray::fromStdString(kData)) << what;
    }
};

TEST_F(RecordCommandsTest, DeleteRemovesTheRecordFromBothFilesWithoutAQuestion) {
    // Removing Filmy drops "fff" from the data, so Fotky moves from position 8 to 5 and its line
    // is written as " 5 ". Hudba's lines stay as they were. `list` then prints Fotky before Hudba,
    // although the file holds Hudba first.
    EXPECT_EQ(Run({"delete", "filmy"}), 0);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(err.isEmpty());
    EXPECT_EQ(Read("data/cdlist.idx"), QByteArray("Hudba\r\n 1 \r\n 4 \r\n 1 \r\n"
                                                  "Fotky\r\n 5 \r\n 2 \r\n 3 \r\n"));
    EXPECT_EQ(Read("data/cddata.idx"), QByteArray("hhhhoo"));
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out, QStringLiteral("Fotky\nHudba\n"));
}

TEST_F(RecordCommandsTest, RenameChangesTheNameLineOnly) {
    // "FOTKY" finds the record regardless of case. Only the name line changes, written in the list
    // file's own byte encoding. Filmy's unspaced numbers and the data file stay as they were.
    EXPECT_EQ(Run({"rename", "FOTKY", "Obrázky"}), 0);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(err.isEmpty());
    EXPECT_EQ(Read("data/cdlist.idx"), QByteArray("Hudba\r\n 1 \r\n 4 \r\n 1 \r\n"
                                                  "Filmy\r\n5\r\n3\r\n2\r\n"
                                                  "Obr\xE1zky\r\n 8 \r\n 2 \r\n 3 \r\n"));
    EXPECT_EQ(Read("data/cddata.idx"), QByteArray::fromStdString(kData));
}

TEST_F(RecordCommandsTest, RefusalsAndFailuresExitOneWithTheirMessage) {
    // A new name that differs only in case counts as the same name, and another record's name in
    // any case is in use; each refusal exits 1 with its own message and leaves both files as
    // written.
    const struct {
        QStringList words;
        QString message;
    } cases[] = {
        {{"rename", "Hudba", "hudba"}, QString::fromUtf8(messages::kRenameSameName)},
        {{"rename", "Hudba", "FILMY"}, QString::fromUtf8(messages::kRenameNameInUse)},
        {{"rename", "Hudba", "Hud\nba"}, QString::fromUtf8(messages::kNameHasLineBreak)},
        {{"rename", "Video", "Filmy 2"}, QString::fromStdString(messages::RecordNotFound("Video"))},
        {{"delete", "Video"}, QString::fromStdString(messages::RecordNotFound("Video"))},
    };
    for (const auto& c : cases) {
        const std::string what = c.words.join(' ').toStdString();
        EXPECT_EQ(Run(c.words), 1) << what;
        EXPECT_TRUE(out.isEmpty()) << what;
        EXPECT_EQ(err, c.message + '\n') << what;
        ExpectUnchanged(what);
    }

    // A trailing name line with no numbers damages the list, so both commands refuse with
    // kChangeCatalogueDamaged rather than rewrite the file.
    const std::string damaged = kList + "Nové\r\n";
    Write("data/cdlist.idx", damaged);
    for (const QStringList& words :
         {QStringList{"delete", "Hudba"}, QStringList{"rename", "Hudba", "Nová hudba"}}) {
        EXPECT_EQ(Run(words), 1);
        EXPECT_EQ(err, QString::fromUtf8(messages::kChangeCatalogueDamaged) + '\n');
        EXPECT_EQ(Read("data/cdlist.idx"), QByteArray::fromStdString(damaged));
        EXPECT_EQ(Read("data/cddata.idx"), QByteArray::fromStdString(kData));
    }
}

TEST_F(RecordCommandsTest, MissingOrEmptyArgumentsAreBadUsage) {
    // An empty new name counts as a missing one; every case exits 2, prints the usage text on err
    // and changes nothing.
    const QStringList cases[] = {
        {"rename", "Hudba", ""},
        {"rename", "Hudba"},
        {"rename", "Hudba", "Nová", "navíc"},
        {"delete"},
        {"delete", "Hudba", "Filmy"},
    };
    for (const QStringList& words : cases) {
        const std::string what = words.join(' ').toStdString();
        EXPECT_EQ(Run(words), 2) << what;
        EXPECT_EQ(err, UsageText()) << what;
        ExpectUnchanged(what);
    }
}

} // namespace
} // namespace kartotex
