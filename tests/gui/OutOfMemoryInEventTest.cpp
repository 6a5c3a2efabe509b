// Out of memory in an event handler of the interface thread is told in Czech and ends only that
// event: the window goes on, with the keyboard where it was.
#include "support/AppFixture.h"

#include "core/app/Messages.h"
#include "gui/app/Application.h"
#include "gui/browse/RecordBrowser.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <new>

namespace kartotex {
namespace {

// Runs out of memory on the first key pressed in the control it watches, and counts the keys
// pressed there after it.
class RunsOutOfMemoryOnAKey final : public QObject {
  public:
    int keysAfter = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            if (!ranOut_) {
                ranOut_ = true;
                throw std::bad_alloc();
            }
            ++keysAfter;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool ranOut_ = false;
};

class OutOfMemoryInEventTest : public AppFixture {
  protected:
    OutOfMemoryInEventTest() { Running().TellFailuresThrough(&prompt); }
    ~OutOfMemoryInEventTest() override { Running().TellFailuresThrough(nullptr); }

    static Application& Running() { return *static_cast<Application*>(QApplication::instance()); }
};

TEST_F(OutOfMemoryInEventTest, TheUserIsToldAndTheWindowGoesOnWithTheKeyboard) {
    StartWindow().show();
    QTreeView* tree = window->Browser().Strom();
    const struct {
        const char* where;
        std::function<void()> runOutOfMemory;
    } cases[] = {
        {"a key typed in the tree",
         [tree] {
             RunsOutOfMemoryOnAKey handler;
             tree->installEventFilter(&handler);
             QTest::keyClick(tree, Qt::Key_A);
             QTest::keyClick(tree, Qt::Key_B);
             tree->removeEventFilter(&handler);
             EXPECT_EQ(handler.keysAfter, 1); // the key after the failure reached the tree
         }},
        {"a call queued to the window",
         [this] {
             bool ranAfter = false;
             QMetaObject::invokeMethod(
                 window.get(), [] { throw std::bad_alloc(); }, Qt::QueuedConnection);
             QMetaObject::invokeMethod(
                 window.get(), [&ranAfter] { ranAfter = true; }, Qt::QueuedConnection);
             EXPECT_TRUE(QTest::qWaitFor([&ranAfter] { return ranAfter; }));
         }},
    };
    prompt.takesKeyboard = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        prompt.messages.clear();
        window->activateWindow();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }));
        tree->setFocus();
        c.runOutOfMemory();
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8(messages::kOutOfMemory));
        EXPECT_EQ(prompt.messages[0].title, QStringLiteral("Chyba"));
        EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(QTest::qWaitFor([tree] {
            return QApplication::activeWindow() == tree->window() &&
                   QApplication::focusWidget() == tree;
        }));
    }
}

} // namespace
} // namespace kartotex
