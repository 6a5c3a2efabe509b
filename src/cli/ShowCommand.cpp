#include "cli/ShowCommand.h"

#include "core/app/Messages.h"
#include "core/app/RecordOperations.h"
#include "core/browse/TreeOrder.h"
#include "core/filetypes/FileTypeTable.h"
#include "platform/LocalPath.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace kartotex {
namespace {

QJsonObject RowObject(const CdItem& item) {
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    return QJsonObject{
        {QStringLiteral("key"), text(item.key)},
        {QStringLiteral("parent"), text(item.parentKey)},
        {QStringLiteral("rel"), text(item.relationship)},
        {QStringLiteral("file"), item.isFile},
        {QStringLiteral("size"), static_cast<qint64>(item.size)},
        {QStringLiteral("name"), text(item.actualName)},
        {QStringLiteral("location"), text(item.location)},
        {QStringLiteral("text"), text(item.displayText)},
        {QStringLiteral("comment"), text(item.comment)},
        {QStringLiteral("created"), text(item.created)},
        {QStringLiteral("accessed"), text(item.accessed)},
        {QStringLiteral("modified"), text(item.modified)},
        {QStringLiteral("title"), text(item.mp3.Title)},
        {QStringLiteral("artist"), text(item.mp3.Artist)},
        {QStringLiteral("album"), text(item.mp3.Album)},
        {QStringLiteral("tagComment"), text(item.mp3.Comment)},
        {QStringLiteral("year"), text(item.mp3.Year)},
        {QStringLiteral("genre"), text(item.mp3.Genre)},
    };
}

} // namespace

void WriteTree(const Record& record, QTextStream& out) {
    ForEachNodeInOrder(record, [&](std::size_t row, std::size_t depth) {
        out << QString(static_cast<qsizetype>(depth * 2), QLatin1Char(' '))
            << QString::fromStdString(record.items[row].displayText) << '\n';
    });
}

int ShowCommand(const QString& dataHome, const QString& name, bool json, QTextStream& out,
                QTextStream& err) {
    const CataloguePaths paths = CataloguePathsIn(LocalPath(dataHome));
    const RecordListRead list = ReadRecordList(paths);
    if (!list.problem.empty()) {
        err << QString::fromStdString(list.problem) << '\n';
    }
    const std::size_t found = FindCdEntry(list.entries, name.toStdString());
    if (found >= list.entries.size()) {
        err << QString::fromStdString(messages::RecordNotFound(name.toStdString())) << '\n';
        return 1;
    }
    // Pictures play no part in the output, so the file type table is not read.
    const FileTypeTable noTypes;
    Record record;
    const Outcome loaded = LoadRecord(paths, list.entries[found], noTypes, record);
    if (json) {
        for (std::size_t row = 0; row < record.items.ItemCount(); ++row) {
            if (!record.items[row].key.empty()) {
                out << QJsonDocument(RowObject(record.items[row])).toJson(QJsonDocument::Compact)
                    << '\n';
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
