#include "cli/ShowCommand.h"

#include "cli/PrintedText.h"
#include "core/app/Messages.h"
#include "core/app/RecordOperations.h"
#include "core/browse/TreeOrder.h"
#include "core/filetypes/FileTypeTable.h"
#include "platform/LocalPath.h"

#include <QTextStream>

#include <utility>

namespace kartotex {
namespace {

// One live row as a JSON object on one line. Sizes are written as exact digits, which a
// double-based JSON writer would round from 2^53 on.
QString RowJson(const ItemView& item) {
    const Mp3Texts mp3 = item.mp3();
    const std::pair<const char*, std::string_view> texts[] = {
        {"name", item.actualName()},   {"location", item.location()}, {"text", item.displayText()},
        {"comment", item.comment()},   {"created", item.created()},   {"accessed", item.accessed()},
        {"modified", item.modified()}, {"title", mp3.Title},          {"artist", mp3.Artist},
        {"album", mp3.Album},          {"tagComment", mp3.Comment},   {"year", mp3.Year},
        {"genre", mp3.Genre},
    };
    QString json = QStringLiteral("{\"key\":") + JsonString(item.key()) +
                   QStringLiteral(",\"parent\":") + JsonString(item.parentKey()) +
                   QStringLiteral(",\"rel\":") + JsonString(item.relationship()) +
                   QStringLiteral(",\"file\":") +
                   (item.isFile() ? QStringLiteral("true") : QStringLiteral("false")) +
                   QStringLiteral(",\"size\":") + QString::number(item.size());
    for (const auto& [member, value] : texts) {
        json += QStringLiteral(",\"") + QLatin1String(member) + QStringLiteral("\":") +
                JsonString(value);
    }
    return json + QLatin1Char('}');
}

} // namespace

void WriteTree(const Record& record, QTextStream& out) {
    ForEachNodeInOrder(record, [&](std::size_t row, std::size_t depth) {
        out << QString(static_cast<qsizetype>(depth * 2), QLatin1Char(' '))
            << PrintedText(record.items[row].displayText()) << '\n';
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
    if (json) {
        for (std::size_t row = 0; row < record.items.ItemCount(); ++row) {
            if (!record.items[row].key().empty()) {
                out << RowJson(record.items[row]) << '\n';
            }
        }
    } else {
        WriteTree(record, out);
    }
    if (!loaded.message.empty()) {
        err << QString::fromStdString(loaded.message) << '\n';
        return 1;
    }
    return list.problem.empty() ? 0 : 1;
}

} // namespace kartotex
