/*
 * Turns an Outcome into one message box through the Prompt. The icon comes from the severity, and
 * the title from success; an empty message shows nothing.
 */
#include "gui/shared/OutcomeMessage.h"

#include "gui/shared/Prompt.h"

namespace kartotex {
namespace {

QMessageBox::Icon IconOf(Severity severity) {
    switch (severity) {
    case Severity::Warning:
        return QMessageBox::Warning;
    case Severity::Error:
        return QMessageBox::Critical;
    case Severity::Information:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

void ShowOutcome(Prompt& prompt, QWidget* parent, const Outcome& outcome) {
    if (outcome.message.empty()) {
        return;
    }
    // Only a successful Information outcome gets the title "Kartotex". A failed Information
    // outcome is still titled "Chyba", with the information icon.
    const bool plainNews = outcome.ok && outcome.severity == Severity::Information;
    prompt.Message(parent, {QString::fromStdString(outcome.message),
                            plainNews ? QStringLiteral("Kartotex") : QStringLiteral("Chyba"),
                            IconOf(outcome.severity)});
}

} // namespace kartotex
