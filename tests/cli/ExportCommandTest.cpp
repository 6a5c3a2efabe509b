#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

class ExportCommandTest : public CommandFixture {
  protected:
    void SetUp() override {
        CatalogueBuilder catalogue;
        catalogue.Add("Hudba", SampleItems());
        Write("data/cdlist.idx", catalogue.listBytes);
        Write("data/cddata.idx", catalogue.dataBytes);
    }
};

TEST_F(ExportCommandTest, JsonOnStandardOutputIsWhatShowJsonPrints) {
    ASSERT_EQ(Run({"show", "Hudba", "--json"}), 0);
    const QString shown = out;
    EXPECT_EQ(Run({"export", "hudba", "--format", "json"}), 0);
    EXPECT_EQ(out, shown);
    EXPECT_EQ(err, "");
}

TEST_F(ExportCommandTest, OutputFileGetsTheExportAndNothingIsPrinted) {
    EXPECT_EQ(Run({"export", "Hudba", "--output", home.path() + "/hudba.csv", "--format", "csv"}),
              0);
    EXPECT_EQ(out, "");
    const QByteArray csv = Read("hudba.csv");
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"
                               "key,parent,rel,file,size,name,"))
        << csv.data();
    EXPECT_EQ(csv.count("\r\n"), 5);

    EXPECT_EQ(Run({"export", "Hudba", "--format", "html", "--output", home.path() + "/h.html"}), 0);
    EXPECT_TRUE(Read("h.html").contains("<title>Hudba</title>"));
}

TEST_F(ExportCommandTest, RefusalsAndBadUsage) {
    EXPECT_EQ(Run({"export", "Filmy", "--format", "csv"}), 1);
    EXPECT_EQ(err, "Záznam 'Filmy' neexistuje.\n");

    EXPECT_EQ(Run({"export", "Hudba", "--format", "csv", "--output", home.path() + "/no/x.csv"}),
              1);
    EXPECT_TRUE(err.contains("nelze vytvořit")) << err.toStdString();

    const QStringList badUses[] = {
        {"export", "Hudba"},
        {"export", "--format", "csv"},
        {"export", "Hudba", "--format", "xml"},
        {"export", "Hudba", "--format"},
        {"export", "Hudba", "--format", "csv", "--format", "json"},
        {"export", "Hudba", "Filmy", "--format", "csv"},
        {"export", "Hudba", "--format", "csv", "--output"},
    };
    for (const QStringList& words : badUses) {
        EXPECT_EQ(Run(words), 2) << words.join(' ').toStdString();
        EXPECT_TRUE(err.startsWith("Použití:")) << words.join(' ').toStdString();
        EXPECT_EQ(out, "");
    }
}

} // namespace
} // namespace kartotex
