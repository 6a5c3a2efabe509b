// The message box and the input box show their texts as text: a question that quotes a name like
// "<b>x<b>.txt" shows that name, not a bold "x.txt".

#include "gui/shared/QtPrompt.h"
#include "support/ShownText.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace kartotex {
namespace {

// The quoted name holds tags, so a label reading rich text would show a bold name, not these
// characters.
const QString kQuestion = QStringLiteral("Opravdu si přejete smazat '<b>x<b>.txt' ?");

TEST(QtPromptTest, AMessageShowsItsTextAsItIs) {
    QtPrompt prompt;
    QString shown;
    // Runs inside the modal box's loop; clicking Yes ends it so Message returns that button.
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // AsShown is given the label's text format, so a rich-text label would not equal the plain
        // question.
        shown = AsShown(box->text(), box->textFormat());
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(prompt.Message(nullptr, {kQuestion, QStringLiteral("Smazat"), QMessageBox::Question,
                                       QMessageBox::Yes | QMessageBox::No}),
              QMessageBox::Yes);
    EXPECT_EQ(shown, kQuestion);
}

TEST(QtPromptTest, AnInputBoxShowsItsPromptAsItIs) {
    QtPrompt prompt;
    QString shown;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const auto* label = dialog->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        shown = AsShown(label->text(), label->textFormat());
        // The default text reaches the field with its tags as typed characters.
        EXPECT_EQ(dialog->textValue(), "<i>staré</i>");
        dialog->setTextValue(QStringLiteral("nové"));
        dialog->accept();
    });
    EXPECT_EQ(prompt.Input(nullptr, kQuestion, QStringLiteral("Přejmenovat"),
                           QStringLiteral("<i>staré</i>")),
              "nové");
    EXPECT_EQ(shown, kQuestion);
}

TEST(QtPromptTest, ACancelledInputBoxGivesNoText) {
    QtPrompt prompt;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setTextValue(QStringLiteral("rozepsané"));
        // Reject discards the typed text, so Input must give a null string rather than "rozepsané"
        // or the default.
        dialog->reject();
    });
    EXPECT_EQ(prompt.Input(nullptr, QStringLiteral("Jméno:"), QStringLiteral("Kartotex"),
                           QStringLiteral("staré")),
              QString());
}

} // namespace
} // namespace kartotex
