/*
 * Tests how ResolveDataHome chooses the data home. A home argument wins and is made absolute with
 * a trailing slash. Otherwise the executable's folder is used when a folder named "data" stands
 * beside it, and failing that the user's data folder below XDG_DATA_HOME. Each test gets a fresh
 * executable folder and a fresh XDG_DATA_HOME from the fixture.
 */
#include "platform/DataHome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace kartotex {
namespace {

// XDG_DATA_HOME set for one test, with the standard locations read from it rather than from
// Qt's test folders; both are restored afterwards.
class XdgDataHome final {
  public:
    // Whether the variable was set is kept apart from its value, so that a variable that was unset
    // is unset again rather than left set and empty.
    explicit XdgDataHome(const QString& folder)
        : saved_(qEnvironmentVariableIsSet("XDG_DATA_HOME")
                     ? std::optional(qgetenv("XDG_DATA_HOME"))
                     : std::nullopt),
          testMode_(QStandardPaths::isTestModeEnabled()) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
        QStandardPaths::setTestModeEnabled(false);
    }
    ~XdgDataHome() {
        QStandardPaths::setTestModeEnabled(testMode_);
        if (saved_) {
            qputenv("XDG_DATA_HOME", *saved_);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
    }
    Q_DISABLE_COPY_MOVE(XdgDataHome)

  private:
    std::optional<QByteArray> saved_;
    bool testMode_;
};

// Members are built in declaration order, so xdgFolder exists before xdg reads its path. They are
// destroyed in reverse, so the environment is restored before that folder is removed.
class DataHomeTest : public ::testing::Test {
  protected:
    QTemporaryDir executableFolder; // where the program stands
    QTemporaryDir xdgFolder;
    XdgDataHome xdg{xdgFolder.path()};

    QString ExecutableFolder() const { return executableFolder.path(); }
    // The expected result when neither an argument nor a data folder beside the executable
    // decides.
    QString UserDataHome() const { return xdgFolder.path() + "/kartotex/"; }
};

TEST_F(DataHomeTest, HomeArgumentWinsAndBecomesAnAbsoluteFolder) {
    QDir().mkpath(ExecutableFolder() + "/data"); // would be chosen without the argument
    EXPECT_EQ(ResolveDataHome("/srv/katalog", ExecutableFolder()), "/srv/katalog/");
    EXPECT_EQ(ResolveDataHome("/srv/katalog/", ExecutableFolder()), "/srv/katalog/");
    // A relative argument is resolved against the working folder: run in /home/u, "katalog" gives
    // /home/u/katalog/.
    EXPECT_EQ(ResolveDataHome("katalog", ExecutableFolder()), QDir::currentPath() + "/katalog/");
}

TEST_F(DataHomeTest, DataFolderBesideTheExecutableMakesItPortable) {
    ASSERT_TRUE(QDir().mkpath(ExecutableFolder() + "/data"));
    // The executable's folder itself becomes the home, not its "data" subfolder.
    EXPECT_EQ(ResolveDataHome(QString(), ExecutableFolder()), ExecutableFolder() + "/");
}

TEST_F(DataHomeTest, OtherwiseTheUsersDataFolder) {
    EXPECT_EQ(ResolveDataHome(QString(), ExecutableFolder()), UserDataHome());
    // An empty executable folder falls back the same way.
    EXPECT_EQ(ResolveDataHome(QString(), QString()), UserDataHome());

    // A file named "data" is no data folder.
    QFile file(ExecutableFolder() + "/data");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Only a folder named "data" decides; a file of that name does not.
    EXPECT_EQ(ResolveDataHome(QString(), ExecutableFolder()), UserDataHome());
}

} // namespace
} // namespace kartotex
