#pragma once
// A data home in a temporary folder with a scripted prompt and settings in memory, and helpers
// to start the main window on it.

#include "gui/shared/AppContext.h"
#include "gui/app/Form1.h"
#include "support/MemorySettings.h"
#include "support/ScriptedPrompt.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kartotex {

class AppFixture : public ::testing::Test {
  protected:
    QTemporaryDir folder;
    ScriptedPrompt prompt;
    MemorySettings settings;
    AppContext context{prompt, settings, folder.path() + QStringLiteral("/"),
                       QStringLiteral("kartotex"), 0};
    std::unique_ptr<Form1> window;

    QString DataPath(const QString& name) const { return context.dataHome + name; }
    // Writes raw bytes to a file below the data home, creating its folder.
    void WriteFile(const QString& name, const std::string& bytes) const;
    std::string ReadFile(const QString& name) const;
    Form1& StartWindow();

    template <typename T> T* Find(const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

} // namespace kartotex
