#include "cli/DuplicatesCommand.h"

#include "cli/BufferedOutput.h"
#include "core/app/DuplicateSearch.h"
#include "platform/LocalPath.h"

#include <QTextStream>

namespace kartotex {

std::optional<DuplicateKey> ParseDuplicatesArguments(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        return DuplicateKey::NameAndSize;
    }
    if (arguments.size() == 2 && arguments[0] == QStringLiteral("--by")) {
        if (arguments[1] == QStringLiteral("name")) {
            return DuplicateKey::Name;
        }
        if (arguments[1] == QStringLiteral("name+size")) {
            return DuplicateKey::NameAndSize;
        }
    }
    return std::nullopt;
}

int DuplicatesCommand(const QString& dataHome, DuplicateKey key, QTextStream& out,
                      QTextStream& err) {
    const DuplicatesFound found = FindDuplicates(CataloguePathsIn(LocalPath(dataHome)), key);
    for (const std::string& problem : found.problems) {
        err << QString::fromStdString(problem) << '\n';
    }
    BufferedOutput output(out);
    for (const DuplicateGroup& group : found.groups) {
        output.AppendNumber(group.wastedBytes);
        output.Append('\t');
        output.AppendPrinted(group.name);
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
    return found.problems.empty() ? 0 : 1;
}

} // namespace kartotex
