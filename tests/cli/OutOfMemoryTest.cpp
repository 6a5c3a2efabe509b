// A command that runs out of memory says so in Czech, exits 1 and leaves every file as it was.
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"

#include "core/app/Messages.h"
#include "core/base/FileChanges.h"

#include <QDirIterator>

#include <map>
#include <new>

namespace kartotex {
namespace {

class OutOfMemoryTest : public CommandFixture {
  protected:
    void SetUp() override {
        CatalogueBuilder catalogue;
        catalogue.Add("Hudba", SampleItems("/hudba/")).Add("Filmy", SampleItems("/filmy/"));
        Write("data/cdlist.idx", catalogue.listBytes);
        Write("data/cddata.idx", catalogue.dataBytes);
    }
    void TearDown() override { filechanges::SetInterceptor(nullptr); }

    // Every file of the data home with its bytes; the writers' lock file holds nothing.
    std::map<QString, QByteArray> Files() const {
        std::map<QString, QByteArray> files;
        QDirIterator found(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (found.hasNext()) {
            const QString path = found.next();
            if (!path.endsWith(QStringLiteral("kartotex.lock"))) {
                files[path] = Read(QDir(home.path()).relativeFilePath(path));
            }
        }
        return files;
    }

    // The first change of a file finds no memory left.
    static bool NoMemoryLeft(filechanges::Call) { throw std::bad_alloc(); }
};

TEST_F(OutOfMemoryTest, TheCommandTellsItExitsOneAndWritesNothing) {
    const QStringList cases[] = {
        {"delete", "Hudba"},
        {"rename", "Hudba", "Zvuky"},
    };
    for (const QStringList& words : cases) {
        const std::string what = words.join(' ').toStdString();
        const std::map<QString, QByteArray> before = Files();
        filechanges::SetInterceptor(&NoMemoryLeft);
        const int status = Run(words);
        filechanges::SetInterceptor(nullptr);
        EXPECT_EQ(status, 1) << what;
        EXPECT_TRUE(out.isEmpty()) << what;
        EXPECT_EQ(err, QString::fromUtf8(messages::kOutOfMemory) + '\n') << what;
        EXPECT_EQ(Files(), before) << what;
    }
}

} // namespace
} // namespace kartotex
