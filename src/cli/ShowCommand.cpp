#include "cli/ShowCommand.h"

#include "cli/BufferedOutput.h"
#include "cli/PrintedText.h"
#include "core/app/Messages.h"
#include "core/app/RecordOperations.h"
#include "core/browse/TreeOrder.h"
#include "core/filetypes/FileTypeTable.h"
#include "platform/LocalPath.h"

#include <QTextStream>

#include <string_view>
#include <utility>

namespace kartotex {

void WriteRowJson(const ItemView& item, BufferedOutput& output, const std::string* record) {
    const Mp3Texts mp3 = item.mp3();
    const std::pair<std::string_view, std::string_view> texts[] = {
        {",\"name\":", item.actualName()},   {",\"location\":", item.location()},
        {",\"text\":", item.displayText()},  {",\"comment\":", item.comment()},
        {",\"created\":", item.created()},   {",\"accessed\":", item.accessed()},
        {",\"modified\":", item.modified()}, {",\"title\":", mp3.Title},
        {",\"artist\":", mp3.Artist},        {",\"album\":", mp3.Album},
        {",\"tagComment\":", mp3.Comment},   {",\"year\":", mp3.Year},
        {",\"genre\":", mp3.Genre},
    };
    output.Append('{');
    if (record != nullptr) {
        output.Append("\"record\":");
        output.AppendJsonString(*record);
        output.Append(',');
    }
    output.Append("\"key\":");
    output.AppendJsonString(item.key());
    output.Append(",\"parent\":");
    output.AppendJsonString(item.parentKey());
    output.Append(",\"rel\":");
    output.AppendJsonString(item.relationship());
    output.Append(item.isFile() ? ",\"file\":true,\"size\":" : ",\"file\":false,\"size\":");
    output.AppendNumber(item.size());
    for (const auto& [member, value] : texts) {
        output.Append(member);
        output.AppendJsonString(value);
    }
    output.Append('}');
    output.EndLine();
}

void WriteTree(const Record& record, BufferedOutput& output) {
    ForEachNodeInOrder(record, [&](std::size_t row, std::size_t depth) {
        output.AppendIndent(depth * 2);
        output.AppendPrinted(record.items[row].displayText());
        output.EndLine();
    });
}

int ShowCommand(const QString& dataHome, const QString& name, bool json, QTextStream& out,
                QTextStream& err) {
    const CataloguePaths paths = CataloguePathsIn(LocalPath(dataHome));
    const RecordListRead list = ReadRecordList(paths);
    if (!list.problem.empty()) {
        err << QString::fromStdString(list.problem) << '\n';
    }
    const std::string wanted = LocalBytes(name);
    const std::size_t found = FindCdEntry(list.entries, wanted);
    if (found >= list.entries.size()) {
        err << PrintedText(messages::RecordNotFound(wanted)) << '\n';
        return 1;
    }
    // Pictures play no part in the output, so the file type table is not read.
    const FileTypeTable noTypes;
    Record record;
    const Outcome loaded = LoadRecord(paths, list.entries[found], noTypes, record);
    BufferedOutput output(out);
    if (json) {
        for (std::size_t row = 0; row < record.items.ItemCount(); ++row) {
            if (!record.items[row].key().empty()) {
                WriteRowJson(record.items[row], output);
            }
        }
    } else {
        WriteTree(record, output);
    }
    output.Flush();
    if (!loaded.message.empty()) {
        err << QString::fromStdString(loaded.message) << '\n';
        return 1;
    }
    return list.problem.empty() ? 0 : 1;
}

} // namespace kartotex
