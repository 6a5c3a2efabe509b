/*
 * Turns catalogue texts into QStrings for text or JSON output, prints messages on their own lines,
 * and checks that writes to the output stream succeeded.
 */
#include "cli/PrintedText.h"

#include "core/app/Messages.h"

#include <QTextStream>

namespace kartotex {

QString PrintedText(std::string_view utf8) {
    return QString::fromStdString(PrintedForm(utf8));
}

QString JsonString(std::string_view utf8) {
    std::string text;
    AppendJsonString(text, utf8);
    return QString::fromStdString(text);
}

void PrintMessage(QTextStream& err, std::string_view message) {
    if (!message.empty()) {
        // The length is passed because a string_view need not end in a null character.
        err << QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())) << '\n';
    }
}

bool OutputWritten(QTextStream& out, QTextStream& err) {
    // Flushing first makes an error in buffered text show up in the stream status.
    out.flush();
    if (out.status() == QTextStream::Ok) {
        return true;
    }
    PrintMessage(err, messages::kOutputFailed);
    return false;
}

} // namespace kartotex
