#pragma once
// Tells the user what an operation ended with, in a message box.

#include "core/app/Outcome.h"

class QWidget;

namespace kartotex {

class Prompt;

// Shows the outcome's text, when it has one: failures and warnings under the title "Chyba".
void ShowOutcome(Prompt& prompt, QWidget* parent, const Outcome& outcome);

} // namespace kartotex
