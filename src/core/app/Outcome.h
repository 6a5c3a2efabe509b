#pragma once
// What an operation of the program ended with, and the Czech text to tell the user about it.
// The window shows the text in a message box, the command line prints it on standard error.

#include <string>
#include <utility>

namespace kartotex {

enum class Severity { Information, Warning, Error };

struct Outcome {
    bool ok = true;
    std::string message; // empty when there is nothing to tell
    Severity severity = Severity::Information;

    static Outcome Success(std::string message = {}, Severity severity = Severity::Information) {
        return {true, std::move(message), severity};
    }
    static Outcome Failure(std::string message, Severity severity = Severity::Error) {
        return {false, std::move(message), severity};
    }
};

} // namespace kartotex
