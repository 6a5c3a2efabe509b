/*
 * Walks words with an index that starts one before the first word. Next steps on and drops the
 * first "--", after which neither Is nor IsOption sees an option. OperandsOnly and
 * OperandsWithJson are two such walks.
 */
#include "cli/CommandWords.h"

namespace kartotex {

bool CommandWords::Next() {
    ++at_;
    // Only the first "--" is dropped; a later one is an ordinary operand.
    if (!optionsEnded_ && at_ < words_.size() && words_[at_] == QStringLiteral("--")) {
        optionsEnded_ = true;
        ++at_;
    }
    return at_ < words_.size();
}

bool CommandWords::Is(const char* option) const {
    return !optionsEnded_ && Word() == QLatin1String(option);
}

bool CommandWords::IsOption() const {
    return !optionsEnded_ && Word().startsWith(QStringLiteral("--"));
}

std::optional<QString> CommandWords::TakeValue() {
    // TakeValue ignores the options' end: the next word is taken raw, even "--" itself, and the
    // options do not end.
    if (at_ + 1 >= words_.size()) {
        return std::nullopt;
    }
    return words_[++at_];
}

std::optional<QStringList> OperandsOnly(const QStringList& words) {
    QStringList operands;
    CommandWords walk(words);
    while (walk.Next()) {
        if (walk.IsOption()) {
            return std::nullopt;
        }
        operands.append(walk.Word());
    }
    return operands;
}

std::optional<JsonOperands> OperandsWithJson(const QStringList& words, qsizetype count) {
    JsonOperands read;
    CommandWords walk(words);
    while (walk.Next()) {
        if (walk.Is("--json")) {
            read.json = true;
        } else if (walk.IsOption()) {
            return std::nullopt;
        } else {
            read.operands.append(walk.Word());
        }
    }
    // contains(QString()) refuses any empty operand, so an empty record name fails just as a
    // missing one does.
    if (read.operands.size() != count || read.operands.contains(QString())) {
        return std::nullopt;
    }
    return read;
}

} // namespace kartotex
