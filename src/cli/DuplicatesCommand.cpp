/*
 * Parses the duplicates options and prints the groups FindDuplicates reports, one block per group.
 * Problems found while searching go to err and make the status 1. The count of files without a
 * fingerprint is told only when searching by content.
 */
#include "cli/DuplicatesCommand.h"

#include "cli/BufferedOutput.h"
#include "cli/CommandWords.h"
#include "cli/PrintedText.h"
#include "core/app/DuplicateSearch.h"
#include "core/app/Messages.h"
#include "core/content/ContentFingerprint.h"
#include "platform/LocalPath.h"

#include <QTextStream>

namespace kartotex {

// Accepts at most one --by with a known value; with none given, the key is name+size.
std::optional<DuplicateKey> ParseDuplicatesArguments(const QStringList& arguments) {
    std::optional<DuplicateKey> key;
    CommandWords walk(arguments);
    while (walk.Next()) {
        // A second --by, any other word, or --by without a value leaves value empty, and an empty
        // value matches none of the names below, so the whole use is rejected. For example, `--by
        // name --by content` fails on the second --by.
        const std::optional<QString> value =
            walk.Is("--by") && !key ? walk.TakeValue() : std::nullopt;
        if (value == QStringLiteral("name")) {
            key = DuplicateKey::Name;
        } else if (value == QStringLiteral("name+size")) {
            key = DuplicateKey::NameAndSize;
        } else if (value == QStringLiteral("content")) {
            key = DuplicateKey::Content;
        } else {
            return std::nullopt;
        }
    }
    return key.value_or(DuplicateKey::NameAndSize);
}

int DuplicatesCommand(const QString& dataHome, DuplicateKey key, QTextStream& out,
                      QTextStream& err) {
    const DuplicatesFound found = FindDuplicates(CataloguePathsIn(LocalPath(dataHome)), key);
    for (const std::string& problem : found.problems) {
        PrintMessage(err, problem);
    }
    if (key == DuplicateKey::Content && found.withoutFingerprint > 0) {
        PrintMessage(err, messages::FilesWithoutFingerprint(found.withoutFingerprint));
    }
    BufferedOutput output(out);
    for (const DuplicateGroup& group : found.groups) {
        // The group's header line holds the wasted bytes and a TAB, then the hex fingerprint when
        // the group was found by content, else the shared name.
        output.AppendNumber(group.wastedBytes);
        output.Append('\t');
        // By content the group is named by what its copies hold, whatever their names.
        output.AppendPrinted(group.content ? FingerprintHex(*group.content) : group.name);
        output.EndLine();
        for (const DuplicateMember& member : group.members) {
            output.AppendIndent(2);
            output.AppendPrinted(member.record);
            output.Append('\t');
            output.AppendPrinted(member.path);
            output.Append('\t');
            output.AppendNumber(member.size);
            output.EndLine();
        }
    }
    // Groups are still printed when there were problems; only the status reports those problems.
    return found.problems.empty() ? 0 : 1;
}

} // namespace kartotex
