#include "cli/PrintedText.h"

#include "core/app/Messages.h"

#include <QTextStream>

namespace kartotex {

QString PrintedText(std::string_view utf8) {
    std::string text;
    AppendPrintedText(text, utf8);
    return QString::fromStdString(text);
}

QString JsonString(std::string_view utf8) {
    std::string text;
    AppendJsonString(text, utf8);
    return QString::fromStdString(text);
}

bool OutputWritten(QTextStream& out, QTextStream& err) {
    out.flush();
    if (out.status() == QTextStream::Ok) {
        return true;
    }
    err << QString::fromUtf8(messages::kOutputFailed) << '\n';
    return false;
}

} // namespace kartotex
