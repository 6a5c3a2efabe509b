#include "gui/browse/CopyProgressDialog.h"
#include "gui/scan/Form3.h"
#include "support/ShownText.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

namespace kartotex {
namespace {

// Both busy windows show a path as it is, even one that reads like markup, and Escape asks the
// work to stop once, without closing the window.
TEST(BusyDialogTest, ShowsPathsAsTheyAreAndEscapeAsksToStopOnce) {
    Form3 scan;
    CopyProgressDialog copy;
    const std::pair<BusyDialog*, const char*> windows[] = {{&scan, "Label2"}, {&copy, "lblFile"}};
    for (const auto& [window, pathLabel] : windows) {
        const QSignalSpy cancels(window, &BusyDialog::CancelRequested);
        window->Begin();
        window->ShowPath(QStringLiteral("/media/<b>Hudba</b>"));
        auto* label = window->findChild<QLabel*>(pathLabel);
        ASSERT_NE(label, nullptr) << pathLabel;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << pathLabel;
        EXPECT_EQ(AsShown(label->toolTip()), "/media/<b>Hudba</b>");
        window->reject();
        window->reject();
        EXPECT_EQ(cancels.count(), 1) << pathLabel;
        EXPECT_TRUE(window->isVisible()) << pathLabel;
        window->hide();
    }
}

} // namespace
} // namespace kartotex
