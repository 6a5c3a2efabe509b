#include "cli/PrintedText.h"

#include "core/app/Messages.h"
#include "core/base/Utf8.h"

#include <QTextStream>

#include <string>

namespace kartotex {
namespace {

bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

QString Hex(char32_t cp, int digits) {
    return QString::number(static_cast<uint>(cp), 16).rightJustified(digits, QLatin1Char('0'));
}

// Walks the text: plain runs are appended as they are, every other code point goes to `escape`.
template <typename Escape> QString Escaped(std::string_view utf8, Escape escape) {
    std::string plain;
    QString text;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const char32_t cp = NextCodePoint(utf8, pos);
        const QString escaped = escape(cp);
        if (escaped.isEmpty()) {
            plain.append(utf8.substr(start, pos - start));
        } else {
            text += QString::fromStdString(plain) + escaped;
            plain.clear();
        }
    }
    return text + QString::fromStdString(plain);
}

} // namespace

QString PrintedText(std::string_view utf8) {
    return Escaped(utf8, [](char32_t cp) -> QString {
        switch (cp) {
        case '\\':
            return QStringLiteral("\\\\");
        case '\n':
            return QStringLiteral("\\n");
        case '\r':
            return QStringLiteral("\\r");
        case '\t':
            return QStringLiteral("\\t");
        case 0x1B:
            return QStringLiteral("\\e");
        default:
            return IsControl(cp) ? QStringLiteral("\\x") + Hex(cp, 2) : QString();
        }
    });
}

QString JsonString(std::string_view utf8) {
    return QLatin1Char('"') +
           Escaped(utf8,
                   [](char32_t cp) -> QString {
                       switch (cp) {
                       case '"':
                           return QStringLiteral("\\\"");
                       case '\\':
                           return QStringLiteral("\\\\");
                       case '\n':
                           return QStringLiteral("\\n");
                       case '\r':
                           return QStringLiteral("\\r");
                       case '\t':
                           return QStringLiteral("\\t");
                       case '\b':
                           return QStringLiteral("\\b");
                       case '\f':
                           return QStringLiteral("\\f");
                       default:
                           return IsControl(cp) ? QStringLiteral("\\u") + Hex(cp, 4) : QString();
                       }
                   }) +
           QLatin1Char('"');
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
