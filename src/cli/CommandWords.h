#pragma once
// The words after a command's name, walked one by one. A word that begins with "--" is an option
// until the word "--", which ends the options and is itself no word of the command: after it
// every word is an operand, so a record named "--json" can still be named.

#include <QString>
#include <QStringList>

#include <optional>

namespace kartotex {

class CommandWords final {
  public:
    explicit CommandWords(const QStringList& words) : words_(words) {}

    // Moves to the next word; false when there is none.
    bool Next();
    const QString& Word() const { return words_[at_]; }
    // Whether the word is an option: one named `option`, or any at all.
    bool Is(const char* option) const;
    bool IsOption() const;
    // The word after the current one, taken as the option's value whatever it looks like;
    // none when the words end.
    std::optional<QString> TakeValue();

  private:
    const QStringList& words_;
    qsizetype at_ = -1;
    bool optionsEnded_ = false;
};

// The operands of a command that takes no options; none when a word is an option.
std::optional<QStringList> OperandsOnly(const QStringList& words);

// The operands of a command whose one option is --json, and whether it was given; none when a
// word is another option or `count` operands, none of them empty, were not given.
struct JsonOperands {
    QStringList operands;
    bool json = false;
};
std::optional<JsonOperands> OperandsWithJson(const QStringList& words, qsizetype count);

} // namespace kartotex
