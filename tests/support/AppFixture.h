#pragma once
// A data home in a temporary folder with a scripted prompt, settings in memory and volumes of
// its own, and helpers to start the main window on it.

#include "gui/app/Form1.h"
#include "gui/shared/AppContext.h"
#include "support/MemorySettings.h"
#include "support/ScriptedPrompt.h"

#include <QTemporaryDir>

#include <filesystem>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Failure messages show texts as text rather than as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace kartotex {

// Failure messages show a view mode as the number the settings store.
inline void PrintTo(ViewMode mode, std::ostream* out) {
    *out << "ViewMode " << static_cast<int>(mode);
}

// The child of `parent` with that objectName and type. A missing one ends the test with a
// failure (gtest reports the exception) instead of a crash on a null pointer.
template <typename T> T* FindIn(const QObject* parent, const char* name) {
    if (parent == nullptr) {
        throw std::runtime_error(std::string("no window to look for ") + name + " in");
    }
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        throw std::runtime_error(std::string("no ") + T::staticMetaObject.className() + " named " +
                                 name);
    }
    return found;
}

class AppFixture : public ::testing::Test {
  protected:
    QTemporaryDir folder;
    ScriptedPrompt prompt;
    MemorySettings settings;
    // What the drive lists offer, whatever this machine has mounted.
    std::vector<Volume> volumes = {{"/media/test/CD", "Hudba", true},
                                   {"/media/test/USB", "", true},
                                   {"/srv/archiv", "Archiv", false}};
    AppContext context{prompt,
                       settings,
                       folder.path() + QStringLiteral("/"),
                       QStringLiteral("kartotex"),
                       0,
                       [this] { return volumes; }};
    std::unique_ptr<Form1> window;

    // The window's own update of the search index is left to its test.
    AppFixture() { context.keepSearchIndex = false; }

    QString DataPath(const QString& name) const { return context.dataHome + name; }
    // The data home for the writers of tests/support (CatalogueBuilder::WriteTo).
    std::filesystem::path DataHomePath() const { return folder.path().toStdString(); }
    // Writes raw bytes to a file below the data home, creating its folder.
    void WriteFile(const QString& name, const std::string& bytes) const;
    std::string ReadFile(const QString& name) const;
    Form1& StartWindow();
    // Starts the main window, shows it and puts the keyboard on its tree; the prompt's windows
    // then take the keyboard as real ones do.
    void ShowWithKeyboardOnTree();
    // Whether the keyboard has come back to the main window's tree.
    bool KeyboardBackOnTree() const;

    // The main window's commands.
    MainActions& actions() { return window->Actions(); }
    // Selects the node of the record's row in the main window's tree.
    void SelectNode(std::size_t row);
    // Selects the entry of the folder list showing `text`; a failure when none does.
    void SelectEntry(const std::string& text);

    // A control of the main window.
    template <typename T> T* Find(const char* name) { return FindIn<T>(window.get(), name); }
};

} // namespace kartotex
