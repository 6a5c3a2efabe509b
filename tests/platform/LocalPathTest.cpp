#include "platform/LocalPath.h"

#include <gtest/gtest.h>

#include <string>

namespace kartotex {
namespace {

TEST(LocalPath, EveryPathSurvivesTheTripThroughText) {
    const std::string paths[] = {
        "/media/cd/kočka",
        "/media/cd/ko\xE8ka",    // Windows-1250, not UTF-8
        "/tmp/a\xE9z\xC3",       // a stray byte and a cut sequence
        "/tmp/\xED\xA0\x80",     // a surrogate written as UTF-8
        "/tmp/\xF0\x9F\x8E\xB5", // a character beyond 16 bits
        "",
    };
    for (const std::string& bytes : paths) {
        const QString text = LocalText(bytes);
        EXPECT_EQ(LocalBytes(text), bytes) << bytes;
        EXPECT_EQ(LocalPath(text).native(), bytes) << bytes;
    }
    EXPECT_EQ(LocalText("/media/kočka"), QStringLiteral("/media/kočka"));
    EXPECT_EQ(LocalBytes(QStringLiteral("/media/kočka")), "/media/kočka");
}

} // namespace
} // namespace kartotex
