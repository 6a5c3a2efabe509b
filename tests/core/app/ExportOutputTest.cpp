/*
 * Tests where a record may be exported as JSON. The program's own catalogue, filter, file-type and
 * settings files are refused however the path reaches them. FIFOs, sockets and devices are
 * refused, and a folder cannot be opened for writing. The user's own files are written, through a
 * link if need be, and a write that fails keeps the old bytes. The fixture fills a data home and a
 * settings folder with marked files and builds a record of sample items. Each test calls Export
 * with one path, then checks the outcome's flag, its message and the bytes left on disk.
 */
#include "core/app/ExportOutput.h"
#include "support/CatalogueBuilder.h"
#include "support/FileChangeFaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kartotex {
namespace {

namespace fs = std::filesystem;

// Members are initialised in declaration order, so home must come before kept, which is built from
// home's path.
class ExportOutput : public ::testing::Test {
  protected:
    test::TempFolder home;
    test::TempFolder elsewhere;
    // The settings folder lies under home too, so every kept file is inside the temporary data
    // home.
    KeptFiles kept{DataHomeFilesIn(home.path()), home / "settings"};
    Record record;

    void SetUp() override {
        fs::create_directories(kept.home.catalogue.dataFolder);
        fs::create_directories(kept.settingsFolder);
        for (const fs::path& file : {kept.home.catalogue.listFile, kept.home.catalogue.dataFile,
                                     kept.home.catalogue.lockFile, kept.home.schemes,
                                     kept.home.fileTypes, kept.settingsFolder / "Kartotex.ini"}) {
            // Each file holds text naming itself, so a refused export that still wrote would
            // change bytes the test compares.
            test::WriteFile(file, "kept: " + file.filename().string());
        }
        // The sample items give the export content; the written JSON begins with the object of the
        // item keyed "x 0".
        for (const CdItem& item : SampleItems()) {
            record.AddItem(item);
        }
    }

    Outcome Export(const fs::path& output) {
        // Only the output path varies between calls; the record name and format stay fixed.
        return ExportRecordIntoFile(kept, record, "Hudba", ExportFormat::Json, output);
    }
};

// Every way of naming a file the program keeps is refused, and the file stays as it was.
TEST_F(ExportOutput, RefusesTheProgramsOwnFilesHoweverNamed) {
    // The links lie in the other temporary folder, so their refusal cannot rest on the path being
    // under home.
    fs::create_symlink(kept.home.catalogue.dataFile, elsewhere / "link-to-data");
    fs::create_symlink(kept.home.catalogue.dataFolder, elsewhere / "link-to-folder");
    fs::create_hard_link(kept.home.catalogue.dataFile, elsewhere / "hard-link-of-data");
    fs::create_hard_link(kept.home.schemes, elsewhere / "hard-link-of-schemes");
    // The output path and the compared file differ where the output reaches a kept file through
    // "..", a symlink or a hard link. The -wal, .bak and .$$$ names and the companion are not
    // created by SetUp, so they are refused by name alone.
    const struct {
        fs::path output;
        fs::path kept; // the file that must stay as it was
    } cases[] = {
        {kept.home.catalogue.dataFile, kept.home.catalogue.dataFile},
        {kept.home.catalogue.listFile, kept.home.catalogue.listFile},
        {kept.home.catalogue.lockFile, kept.home.catalogue.lockFile},
        {kept.home.catalogue.companion, kept.home.catalogue.companion},
        {home / "data/kartotex.db-wal", home / "data/kartotex.db-wal"},
        {home / "data/kartotex.db.1.bak", home / "data/kartotex.db.1.bak"},
        {home / "data/cddata.idx.bak", home / "data/cddata.idx.bak"},
        {home / "data/cdlist.$$$", home / "data/cdlist.$$$"},
        {home / "data/../data/cdlist.idx", kept.home.catalogue.listFile},
        {kept.home.schemes, kept.home.schemes},
        {kept.home.fileTypes, kept.home.fileTypes},
        {home / "Asociace.$$$", home / "Asociace.$$$"},
        {home / "schemes.idx.bak", home / "schemes.idx.bak"},
        {kept.settingsFolder / "Kartotex.ini", kept.settingsFolder / "Kartotex.ini"},
        {elsewhere / "link-to-data", kept.home.catalogue.dataFile},
        {elsewhere / "link-to-folder/cdlist.idx", kept.home.catalogue.listFile},
        {elsewhere / "hard-link-of-data", kept.home.catalogue.dataFile},
        {elsewhere / "hard-link-of-schemes", kept.home.schemes},
    };
    for (const auto& c : cases) {
        // The bytes are read before each export, so a write that happened despite the refusal is
        // caught.
        const std::string before = test::FileBytes(c.kept);
        const Outcome outcome = Export(c.output);
        EXPECT_FALSE(outcome.ok) << c.output;
        // The message quotes the path as given, not where it leads: for elsewhere/link-to-data it
        // names the link, not the data file.
        EXPECT_EQ(outcome.message, "Do souboru '" + c.output.string() +
                                       "' nelze exportovat: program v něm uchovává svá data "
                                       "(katalog, filtry, typy souborů nebo nastavení).");
        EXPECT_EQ(test::FileBytes(c.kept), before) << c.output;
    }
}

// A FIFO, a device or a socket is refused before anything opens it (a FIFO without a reader
// would wait for ever); a folder cannot be written.
TEST_F(ExportOutput, RefusesWhatIsNoRegularFile) {
    const fs::path fifo = elsewhere / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketFile = elsewhere / "socket";
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The value-initialised address keeps its last byte zero, and copying at most size - 1 bytes
    // leaves the path terminated.
    socketFile.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A symlink to the FIFO checks that the test for a regular file looks at the link's target.
    fs::create_symlink(fifo, elsewhere / "link-to-fifo");
    for (const fs::path& output :
         {fifo, socketFile, fs::path("/dev/null"), elsewhere / "link-to-fifo"}) {
        const Outcome outcome = Export(output);
        EXPECT_FALSE(outcome.ok) << output;
        EXPECT_EQ(outcome.message,
                  "Do '" + output.string() + "' nelze exportovat: není to obyčejný soubor.");
    }
    ::close(socketFd);
    // Still a FIFO: the refused export did not replace it with a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));
    // A folder gets the message for a file that cannot be created, not the one for a file that is
    // not regular.
    const Outcome folder = Export(elsewhere.path());
    EXPECT_FALSE(folder.ok);
    EXPECT_EQ(folder.message,
              "Soubor '" + elsewhere.path().string() + "' nelze vytvořit pro zápis.");
}

// Files of the user's are written, also beside the program's files in the data home; a link is
// followed and its target replaced, the link staying a link.
TEST_F(ExportOutput, WritesFilesOfTheUsersAndFollowsALink) {
    test::WriteFile(elsewhere / "target.json", "old");
    fs::create_symlink(elsewhere / "target.json", elsewhere / "link.json");
    // Asociace.json shares its stem with the refused Asociace.$$$, so the refusal goes by whole
    // names, not stems.
    for (const fs::path& output :
         {home / "hudba.json", home / "Asociace.json", elsewhere / "link.json"}) {
        const Outcome outcome = Export(output);
        EXPECT_TRUE(outcome.ok) << output << ": " << outcome.message;
        // rfind at position 0 checks a prefix: a result of 0 means the file begins with the first
        // item's JSON object.
        EXPECT_EQ(test::FileBytes(output).rfind("{\"key\":\"x 0\"", 0), 0u) << output;
    }
    EXPECT_TRUE(fs::is_symlink(elsewhere / "link.json"));
    // Two entries, the target and the link, show that no temporary copy was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()), 2)
        << "no copy left beside the link's target";
}

// A write that fails midway (a full disk) leaves the file as it was and no copy beside it.
TEST_F(ExportOutput, AFailedWriteLeavesTheFileWhole) {
    const fs::path output = elsewhere / "hudba.json";
    test::WriteFile(output, "stará data");
    // Disarm runs before any check, so the fault cannot reach later exports or tests.
    test::FileChangeFaults::Arm(1, test::FileChangeFaults::Fault::Fail);
    const Outcome outcome = Export(output);
    test::FileChangeFaults::Disarm();
    EXPECT_FALSE(outcome.ok);
    // A failed write reports the same message as an output that cannot be created at all.
    EXPECT_EQ(outcome.message, "Soubor '" + output.string() + "' nelze vytvořit pro zápis.");
    EXPECT_EQ(test::FileBytes(output), "stará data");
    // One entry: the old file alone, with no partial copy beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace kartotex
