/*
 * Parses the words of `scan` and runs it. The filter is looked up first, and with --save the name
 * is checked, all before any walk. Then the place is scanned, its tree is printed on out and the
 * scan's notes go to err, and last the record is stored. TakeWalkSwitch is tried on each word
 * before ParseScanArguments' own options, and update's parsing shares it. Each refusal prints on
 * err and ends with status 1.
 */
#include "cli/ScanCommand.h"

#include "cli/BufferedOutput.h"
#include "cli/CommandWords.h"
#include "cli/PrintedText.h"
#include "cli/ShowCommand.h"
#include "core/app/CatalogueStartup.h"
#include "core/app/DataHomeFiles.h"
#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "core/app/ScanFilters.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/scan/ScanMoment.h"
#include "core/scan/ScanRun.h"
#include "platform/LocalPath.h"

#include <QTextStream>

#include <filesystem>
#include <system_error>

namespace kartotex {
namespace {

// Whether a record of that name may be stored, checked before the scan so that a refusal costs
// no walk. Prints the refusal otherwise.
bool CanStoreAs(const CataloguePaths& paths, const QString& name, QTextStream& err) {
    // The catalogue is prepared before the name is checked against it, and the preparation's
    // message goes to err whatever its outcome.
    const Outcome prepared = PrepareCatalogue(paths);
    PrintMessage(err, prepared.message);
    if (!prepared.ok) {
        return false;
    }
    const NameCheck check = CheckNewRecordName(paths, LocalBytes(name));
    PrintMessage(err, check.message);
    // Only a Free verdict lets the scan go on, and the check's message has already been printed in
    // every case.
    return check.verdict == NameVerdict::Free;
}

} // namespace

// Example: `--tags mp3` sets mp3 true and allTags false, and `--tags all` sets both true. A
// missing or other value gives Invalid and leaves the switches unchanged.
WalkSwitch TakeWalkSwitch(CommandWords& walk, ScanOptions& switches) {
    if (walk.Is("--tags")) {
        const std::optional<QString> value = walk.TakeValue();
        if (!value || (*value != u"none" && *value != u"mp3" && *value != u"all")) {
            return WalkSwitch::Invalid;
        }
        switches.mp3 = *value != u"none";
        switches.allTags = *value == u"all";
    } else if (walk.Is("--no-mp3")) {
        switches.mp3 = false;
        switches.allTags = false;
    } else if (walk.Is("--keep-empty")) {
        switches.ignoreEmpty = false;
    } else if (walk.Is("--no-sub")) {
        switches.notSub = true;
    } else if (walk.Is("--archives")) {
        switches.archives = true;
    } else if (walk.Is("--details")) {
        switches.details = true;
    } else if (walk.Is("--fingerprints")) {
        switches.fingerprints = true;
    } else {
        return WalkSwitch::None;
    }
    return WalkSwitch::Taken;
}

// The one word that is neither a switch nor an option is the place, and a second such word or an
// unknown option refuses the whole use. Example: `scan /x --filter f --save` is refused by the
// final check, since --save needs a non-empty --name.
std::optional<ScanArguments> ParseScanArguments(const QStringList& words) {
    ScanArguments arguments;
    bool havePlace = false;
    bool haveFilter = false;
    CommandWords walk(words);
    while (walk.Next()) {
        if (const WalkSwitch taken = TakeWalkSwitch(walk, arguments.switches);
            taken != WalkSwitch::None) {
            if (taken == WalkSwitch::Invalid) {
                return std::nullopt;
            }
            continue;
        }
        if (walk.Is("--filter") || walk.Is("--name")) {
            const bool filter = walk.Is("--filter");
            const std::optional<QString> value = walk.TakeValue();
            if (!value) {
                return std::nullopt;
            }
            (filter ? arguments.filter : arguments.name) = *value;
            // An empty --filter value still counts as given, so only a missing --filter is refused
            // here.
            haveFilter = haveFilter || filter;
        } else if (walk.Is("--no-info")) {
            arguments.switches.info = false;
        } else if (walk.Is("--save")) {
            arguments.save = true;
        } else if (walk.IsOption() || havePlace) {
            return std::nullopt;
        } else {
            arguments.place = walk.Word();
            havePlace = true;
        }
    }
    if (!havePlace || arguments.place.isEmpty() || !haveFilter ||
        (arguments.save && arguments.name.isEmpty())) {
        return std::nullopt;
    }
    return arguments;
}

int ScanCommand(const QString& dataHome, const ScanArguments& arguments, QTextStream& out,
                QTextStream& err) {
    std::error_code ignored; // a home that cannot be made is told by the steps that need it
    std::filesystem::create_directories(LocalPath(dataHome), ignored);
    const DataHomeFiles files = DataHomeFilesIn(LocalPath(dataHome));
    // The filter is resolved before the catalogue is touched, so an unknown filter ends with 1
    // with nothing scanned or stored.
    const FilterChoice filter = FindScanFilter(files.schemes, LocalBytes(arguments.filter));
    if (!filter.outcome.ok) {
        PrintMessage(err, filter.outcome.message);
        return 1;
    }
    if (arguments.save && !CanStoreAs(files.catalogue, arguments.name, err)) {
        return 1;
    }
    // The record keeps where its files are, so a relative place is made absolute.
    const std::string place = AbsolutePlace(arguments.place);
    if (!IsPlaceReady(place)) {
        PrintMessage(err, messages::kPlaceNotReady);
        return 1;
    }

    // The same options, completed with the resolved filter entries and the name in local bytes,
    // are kept in the stored record's extras.
    ScanOptions options = arguments.switches;
    options.filter = filter.entries;
    options.name = LocalBytes(arguments.name);
    // Pictures are neither printed nor stored, so the file type table is not read.
    const FileTypeTable noTypes;
    const ScanMoment moment = CurrentScanMoment();
    const ScanResult scanned = RunScanCore(place, options, noTypes, moment);
    // The whole tree is flushed to out before any note goes to err.
    BufferedOutput output(out);
    WriteTree(scanned.record, output);
    output.Flush();
    // Notes never change the status, so without --save the command ends with 0 whatever was
    // printed here.
    for (const std::string& note : messages::ScanNotes(
             scanned.changedNames, scanned.unreadableFolders, scanned.unreadableArchives,
             scanned.unreadableTags, scanned.unreadableDetails)) {
        PrintMessage(err, note);
    }
    for (const FileProblem& problem : scanned.unfingerprinted) {
        PrintMessage(err, messages::FileNotFingerprinted(problem.path, problem.state));
    }

    if (!arguments.save) {
        return 0;
    }
    RecordExtras extras;
    extras.medium = scanned.medium;
    extras.scanChoices = options;
    // The braces pass a default value for the fourth argument, and the walk's fingerprints and
    // details go with the record.
    const Outcome stored = StoreRecordAs(files.catalogue, options.name, scanned.record.items, {},
                                         extras, scanned.fingerprints, scanned.details);
    PrintMessage(err, stored.message);
    return stored.ok ? 0 : 1;
}

} // namespace kartotex
