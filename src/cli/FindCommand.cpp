/*
 * Parses the find options into a FindQuery and runs it over one named stored record or over all
 * records, printing each hit as it is reported. Both search paths hand hits to callbacks that set
 * a found flag and write through one shared BufferedOutput. That buffer is flushed before the
 * outcome message goes to err. The status is 2 on failure, otherwise 0 or 1 depending on whether
 * anything was found.
 */
#include "cli/FindCommand.h"

#include "cli/BufferedOutput.h"
#include "cli/CommandWords.h"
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

// Maps an --mp3 field name to its target. For example, "artist" gives Mp3Artist, while an unknown
// name gives nothing, which makes the whole use invalid.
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

// A JSON hit is written entirely by WriteRowJson; a text hit is the record name, a TAB and the
// item's path on its medium.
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
    CommandWords walk(words);
    while (walk.Next()) {
        // --record and --mp3 both need a value, and a missing one rejects the use. Repeating
        // either option replaces the earlier value.
        if (walk.Is("--record") || walk.Is("--mp3")) {
            const bool record = walk.Is("--record");
            const std::optional<QString> value = walk.TakeValue();
            if (!value) {
                return std::nullopt;
            }
            if (record) {
                arguments.record = *value;
            } else if (const std::optional<FindTarget> target = Mp3Target(*value)) {
                arguments.query.target = *target;
            } else {
                return std::nullopt;
            }
        } else if (walk.Is("--whole")) {
            arguments.query.wholeField = true;
        } else if (walk.Is("--no-comments")) {
            arguments.query.searchComments = false;
        } else if (walk.Is("--json")) {
            arguments.json = true;
        } else if (walk.IsOption() || haveText) {
            return std::nullopt;
        } else {
            arguments.query.text = walk.Word().toStdString();
            haveText = true;
        }
    }
    // Without a search text there is nothing to look for, so the use is invalid.
    return haveText ? std::optional<FindArguments>(std::move(arguments)) : std::nullopt;
}

int FindCommand(const QString& dataHome, const FindArguments& arguments, QTextStream& out,
                QTextStream& err) {
    const CataloguePaths paths = CataloguePathsIn(LocalPath(dataHome));
    BufferedOutput output(out);
    bool found = false;
    Outcome outcome;
    // With --record only that record is searched, its name passed as local bytes.
    if (arguments.record) {
        outcome = FindInStoredRecord(paths, LocalBytes(*arguments.record), arguments.query,
                                     [&](const CdEntry& record, const ItemView& item) {
                                         found = true;
                                         WriteHit(record.name, item, arguments.json, output);
                                     });
    } else {
        // One reused table holds just the current hit. Each hit clears it and appends the stored
        // item, so the item is always row 0.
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
    // Flushing first puts all hits out before the outcome message, so hits found before a failure
    // are still printed.
    output.Flush();
    PrintMessage(err, outcome.message);
    if (!outcome.ok) {
        return 2;
    }
    return found ? 0 : 1;
}

} // namespace kartotex
