#include "cli/DuplicatesCommand.h"

#include "cli/BufferedOutput.h"
#include "core/app/RecordOperations.h"
#include "core/duplicates/Duplicates.h"
#include "core/filetypes/FileTypeTable.h"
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
    const CataloguePaths paths = CataloguePathsIn(LocalPath(dataHome));
    const RecordListRead list = ReadRecordList(paths);
    int status = 0;
    if (!list.problem.empty()) {
        err << QString::fromStdString(list.problem) << '\n';
        status = 1;
    }
    const FileTypeTable noTypes;
    DuplicateFinder finder(key);
    for (const CdEntry& entry : list.entries) {
        Record record;
        const Outcome loaded = LoadRecord(paths, entry, noTypes, record);
        if (!loaded.message.empty()) {
            err << QString::fromStdString(loaded.message) << '\n';
            status = 1;
        }
        finder.AddRecord(entry.name, record);
    }
    BufferedOutput output(out);
    for (const DuplicateGroup& group : finder.Groups()) {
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
    return status;
}

} // namespace kartotex
