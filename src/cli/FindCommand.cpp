#include "cli/FindCommand.h"

#include "cli/BufferedOutput.h"
#include "cli/PrintedText.h"
#include "core/app/FindItems.h"
#include "core/browse/ItemPath.h"
#include "core/export/RecordExport.h"
#include "core/store/ItemTable.h"
#include "platform/LocalPath.h"

#include <QTextStream>

#include <utility>

namespace kartotex {
namespace {

std::optional<FindTarget> Mp3Target(const QString& field) {
    const std::pair<const char*, FindTarget> targets[] = {
        {"all", FindTarget::Mp3All},         {"title", FindTarget::Mp3Title},
        {"artist", FindTarget::Mp3Artist},   {"album", FindTarget::Mp3Album},
        {"comment", FindTarget::Mp3Comment},
    };
    for (const auto& [name, target] : targets) {
        if (field == QLatin1String(name)) {
            return target;
        }
    }
    return std::nullopt;
}

void WriteHit(const std::string& record, const ItemView& item, bool json, BufferedOutput& output) {
    if (json) {
        WriteRowJson(item, output, record);
        return;
    }
    output.AppendPrinted(record);
    output.Append('\t');
    output.AppendPrinted(ItemPathOnMedium(item));
    output.EndLine();
}

} // namespace

std::optional<FindArguments> ParseFindArguments(const QStringList& words) {
    FindArguments arguments;
    bool haveText = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word == QStringLiteral("--record") || word == QStringLiteral("--mp3")) {
            if (i + 1 >= words.size()) {
                return std::nullopt;
            }
            const QString& value = words[++i];
            if (word == QStringLiteral("--record")) {
                arguments.record = value;
            } else if (const std::optional<FindTarget> target = Mp3Target(value)) {
                arguments.query.target = *target;
            } else {
                return std::nullopt;
            }
        } else if (word == QStringLiteral("--whole")) {
            arguments.query.wholeField = true;
        } else if (word == QStringLiteral("--no-comments")) {
            arguments.query.searchComments = false;
        } else if (word == QStringLiteral("--json")) {
            arguments.json = true;
        } else if (word.startsWith(QStringLiteral("--")) || haveText) {
            return std::nullopt;
        } else {
            arguments.query.text = word.toStdString();
            haveText = true;
        }
    }
    return haveText ? std::optional<FindArguments>(std::move(arguments)) : std::nullopt;
}

int FindCommand(const QString& dataHome, const FindArguments& arguments, QTextStream& out,
                QTextStream& err) {
    const CataloguePaths paths = CataloguePathsIn(LocalPath(dataHome));
    BufferedOutput output(out);
    bool found = false;
    Outcome outcome;
    if (arguments.record) {
        outcome = FindInStoredRecord(paths, LocalBytes(*arguments.record), arguments.query,
                                     [&](const CdEntry& record, const ItemView& item) {
                                         found = true;
                                         WriteHit(record.name, item, arguments.json, output);
                                     });
    } else {
        ItemTable hitRow; // only what is printed is decoded
        outcome = FindInAllRecords(paths, arguments.query,
                                   [&](const CdEntry& record, const StoredItem& item) {
                                       found = true;
                                       hitRow.Clear();
                                       hitRow.AppendStored(item);
                                       WriteHit(record.name, hitRow[0], arguments.json, output);
                                       return true;
                                   });
    }
    output.Flush();
    if (!outcome.message.empty()) {
        err << PrintedText(outcome.message) << '\n';
    }
    if (!outcome.ok) {
        return 2;
    }
    return found ? 0 : 1;
}

} // namespace kartotex
