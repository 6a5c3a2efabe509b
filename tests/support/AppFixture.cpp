/*
 * Implements AppFixture's helpers: they read and write files below the data home, start the main
 * window on the fixture's context, and select its tree nodes and list entries by row or text. The
 * keyboard helpers spin Qt's event loop until the window is active and the focus sits on its tree.
 */
#include "support/AppFixture.h"

#include "gui/browse/FolderListModel.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/TreeModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTreeView>

namespace kartotex {

void AppFixture::WriteFile(const QString& name, const std::string& bytes) const {
    const QString path = DataPath(name);
    // Creates the parent folder, so names such as "data/x" can be written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when it leaves scope; a failed open ends the helper through ASSERT_TRUE
    // before any write.
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string AppFixture::ReadFile(const QString& name) const {
    QFile file(DataPath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing or unreadable file reads as empty, just like an empty file.
        return {};
    }
    return file.readAll().toStdString();
}

Form1& AppFixture::StartWindow() {
    // Replaces any earlier window. A failed Start is recorded as a failure, but the window is
    // still returned.
    window = std::make_unique<Form1>(context);
    EXPECT_TRUE(window->Start());
    return *window;
}

void AppFixture::SelectNode(std::size_t row) {
    window->Browser().Strom()->setCurrentIndex(window->Browser().Tree()->IndexOfRow(row));
}

void AppFixture::SelectEntry(const std::string& text) {
    const std::vector<FolderEntry>& entries = window->Browser().List()->Entries();
    // The first entry with that text is selected.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].text == text) {
            window->Browser().lstManazer()->SelectPosition(static_cast<int>(i));
            return;
        }
    }
    ADD_FAILURE() << "no entry " << text;
}

void AppFixture::ShowWithKeyboardOnTree() {
    StartWindow().show();
    prompt.takesKeyboard = true;
    QTreeView* tree = window->Browser().Strom();
    tree->activateWindow();
    // Window activation arrives through the event loop, so the test waits until Qt reports the
    // window active before focusing the tree. qWaitFor gives up after its default timeout.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }));
    tree->setFocus();
}

bool AppFixture::KeyboardBackOnTree() const {
    // Returns false when both conditions do not hold before the wait times out.
    return QTest::qWaitFor([this] {
        return QApplication::activeWindow() == window.get() &&
               QApplication::focusWidget() == window->Browser().Strom();
    });
}

} // namespace kartotex
