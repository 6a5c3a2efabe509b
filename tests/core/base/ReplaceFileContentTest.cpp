// Replacing a file's content (schemes.idx, Asociace.idx) through its temporary copy: ended or
// failed at any call, the file holds its old content or its new one; a link stays a link.

#include "core/base/Files.h"
#include "support/FileChangeFaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

using test::FileChangeFaults;

const std::string kOld = "stary obsah\r\n";
const std::string kNew = std::string(150000, 'n') + "\r\n"; // written in more than one piece

// The file to replace: plain, or a link to a file in another folder.
std::filesystem::path Arrange(const test::TempFolder& folder, bool linked) {
    const std::filesystem::path file = folder.path() / "schemes.idx";
    if (!linked) {
        test::WriteFile(file, kOld);
        return file;
    }
    std::filesystem::create_directory(folder.path() / "jinde");
    test::WriteFile(folder.path() / "jinde" / "filtry.idx", kOld);
    std::filesystem::create_symlink(folder.path() / "jinde" / "filtry.idx", file);
    return file;
}

TEST(ReplaceFileContent, DyingOrFailingAtAnyCallLeavesTheOldOrTheNewContent) {
    for (const bool linked : {false, true}) {
        for (const auto fault : {FileChangeFaults::Fault::Die, FileChangeFaults::Fault::Fail}) {
            for (std::size_t call = 1;; ++call) {
                ASSERT_LT(call, 50u);
                const std::string trial =
                    std::string(linked ? "linked, " : "") + "call " + std::to_string(call);
                test::TempFolder folder;
                const std::filesystem::path file = Arrange(folder, linked);
                const int status = test::RunInChild([&] {
                    FileChangeFaults::Arm(call, fault);
                    const bool replaced = ReplaceFileContent(file, kNew);
                    return FileChangeFaults::Reached() ? (replaced ? 2 : 1) : 0;
                });
                const std::string content = test::FileBytes(file);
                EXPECT_EQ(std::filesystem::is_symlink(file), linked) << trial;
                if (status == 0) {
                    EXPECT_EQ(content, kNew) << trial;
                    break;
                }
                // A failure is reported as one; the content is whole either way.
                EXPECT_EQ(status,
                          fault == FileChangeFaults::Fault::Die ? FileChangeFaults::kDiedAtCall : 1)
                    << trial;
                EXPECT_TRUE(content == kOld || content == kNew) << trial;
            }
        }
    }
}

} // namespace
} // namespace kartotex
