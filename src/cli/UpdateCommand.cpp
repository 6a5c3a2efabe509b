/*
 * Parses and runs `update`, which rescans a stored record from a place, prints the differences
 * and, unless --dry-run is given, saves them. The scan choices come from --filter and the walk
 * switches when a filter is given, and otherwise from those the record noted. The steps run in a
 * fixed order: prepare the catalogue, load the record, pick the choices, compute the update, then
 * print the changes and counts. After that it checks the output was written, saves, and
 * fingerprints new or changed files when fingerprints were chosen. Any failure prints on err and
 * gives 1.
 */
#include "cli/UpdateCommand.h"

#include "cli/BufferedOutput.h"
#include "cli/CommandWords.h"
#include "cli/FingerprintCommand.h"
#include "cli/NamedRecord.h"
#include "cli/PrintedText.h"
#include "cli/ScanCommand.h"
#include "core/app/CatalogueStartup.h"
#include "core/app/DataHomeFiles.h"
#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "core/app/RecordUpdate.h"
#include "core/app/ScanFilters.h"
#include "core/browse/ItemPath.h"
#include "platform/LocalPath.h"

#include <QTextStream>

namespace kartotex {
namespace {

// The choices given on the command line, or else the record's own.
std::optional<ScanOptions> ChoicesOf(const UpdateArguments& arguments, const Record& stored,
                                     const std::optional<RecordExtras>& extras,
                                     const DataHomeFiles& files, QTextStream& err) {
    // Without --filter every command-line walk switch except --fingerprints is ignored, and a
    // record with no noted choices ends the update.
    if (arguments.filter.isEmpty()) {
        std::optional<ScanOptions> noted = RecordScanChoices(stored, extras);
        if (!noted) {
            PrintMessage(err, messages::kUpdateNeedsChoices);
        }
        return noted;
    }
    const FilterChoice filter = FindScanFilter(files.schemes, LocalBytes(arguments.filter));
    if (!filter.outcome.ok) {
        PrintMessage(err, filter.outcome.message);
        return std::nullopt;
    }
    // With a filter, only the command-line switches count, not the record's noted ones.
    ScanOptions options = arguments.switches;
    options.filter = filter.entries;
    return options;
}

// Lines are marked + added, - removed, ~ changed and > moved (old path -> new path). Added,
// changed and move targets are rows of the new record, while removed rows and move sources are
// rows of the stored one.
void WriteChanges(const Record& stored, const RecordUpdate& update, BufferedOutput& output) {
    const auto start = [&output](char mark, const ItemView& item) {
        output.Append(mark);
        output.Append(' ');
        output.AppendPrinted(ItemPathOnMedium(item));
    };
    const auto line = [&](char mark, const ItemView& item) {
        start(mark, item);
        output.EndLine();
    };
    for (const std::size_t row : update.changes.added) {
        line('+', update.record.items[row]);
    }
    for (const std::size_t row : update.changes.removed) {
        line('-', stored.items[row]);
    }
    for (const std::size_t row : update.changes.changed) {
        line('~', update.record.items[row]);
    }
    for (const MovedItem& moved : update.changes.moved) {
        start('>', stored.items[moved.storedRow]);
        output.Append(" -> ");
        output.AppendPrinted(ItemPathOnMedium(update.record.items[moved.freshRow]));
        output.EndLine();
    }
}

} // namespace

// Exactly two operands are needed, NAME then PLACE, and PLACE may not be empty. An empty --filter
// is refused because an empty filter selects the record's own choices.
std::optional<UpdateArguments> ParseUpdateArguments(const QStringList& words) {
    UpdateArguments arguments;
    QStringList operands;
    CommandWords walk(words);
    while (walk.Next()) {
        if (const WalkSwitch taken = TakeWalkSwitch(walk, arguments.switches);
            taken != WalkSwitch::None) {
            if (taken == WalkSwitch::Invalid) {
                return std::nullopt;
            }
            continue;
        }
        if (walk.Is("--filter")) {
            const std::optional<QString> value = walk.TakeValue();
            if (!value || value->isEmpty()) {
                return std::nullopt;
            }
            arguments.filter = *value;
        } else if (walk.Is("--dry-run")) {
            arguments.dryRun = true;
        } else if (walk.Is("--force")) {
            arguments.force = true;
        } else if (walk.IsOption()) {
            return std::nullopt;
        } else {
            operands.append(walk.Word());
        }
    }
    if (operands.size() != 2 || operands[1].isEmpty()) {
        return std::nullopt;
    }
    arguments.name = operands[0];
    arguments.place = operands[1];
    return arguments;
}

int UpdateCommand(const QString& dataHome, const UpdateArguments& arguments, QTextStream& out,
                  QTextStream& err) {
    const DataHomeFiles files = DataHomeFilesIn(LocalPath(dataHome));
    const Outcome prepared = PrepareCatalogue(files.catalogue);
    PrintMessage(err, prepared.message);
    if (!prepared.ok) {
        return 1;
    }
    // Unlike in show, the load problems printed here do not decide the status.
    const NamedRecord stored(dataHome, arguments.name, err);
    if (!stored.Found()) {
        return 1;
    }
    stored.PrintLoadProblems();
    const std::optional<RecordExtras> extras = ReadExtrasOf(files.catalogue, stored.Entry());
    std::optional<ScanOptions> choices = ChoicesOf(arguments, stored.record(), extras, files, err);
    if (!choices) {
        return 1;
    }
    // Asked for, the fingerprints are read and the choice kept whatever else the record notes.
    choices->fingerprints = choices->fingerprints || arguments.switches.fingerprints;
    const std::string place = AbsolutePlace(arguments.place);
    const FileTypeTable noTypes; // pictures are neither printed nor stored
    const RecordUpdate update =
        UpdateFromMedium(stored.record(), extras, stored.StoredName(), place, *choices, noTypes,
                         CurrentScanMoment(), arguments.force);
    if (!update.outcome.ok) {
        PrintMessage(err, update.outcome.message);
        // The hint about --force is added only when the refusal came from the place holding
        // another medium.
        if (update.anotherMedium) {
            PrintMessage(err, messages::kUpdateForceHint);
        }
        return 1;
    }
    BufferedOutput output(out);
    WriteChanges(stored.record(), update, output);
    output.Flush();
    for (const std::string& note : messages::ScanNotes(
             update.changedNames, update.unreadableFolders, update.unreadableArchives,
             update.unreadableTags, update.unreadableDetails)) {
        PrintMessage(err, note);
    }
    const RecordChanges& changes = update.changes;
    PrintMessage(err, messages::UpdateCounts(changes.added.size(), changes.removed.size(),
                                             changes.changed.size(), changes.moved.size()));
    // Saving waits on OutputWritten, so a failure it reports stops the update before anything is
    // saved.
    if (!OutputWritten(out, err)) {
        return 1;
    }
    // With --dry-run the report is all, and the record is not saved.
    if (arguments.dryRun) {
        return 0;
    }
    const Outcome saved =
        SaveRecordInPlace(files.catalogue, stored.StoredName(), update.record.items, {},
                          update.extras, update.itemEdits);
    PrintMessage(err, saved.message);
    if (!saved.ok) {
        return 1;
    }
    // The files new or changed have no fingerprints yet.
    if (choices->fingerprints &&
        !TellFingerprinting(
            FingerprintUpdatedRecord(files.catalogue, stored.StoredName(), update.record, place),
            err)) {
        // This is reached after the save, so a status of 1 here leaves the updated record already
        // stored.
        return 1;
    }
    return 0;
}

} // namespace kartotex
