/*
 * Fingerprints the files of one stored record from its medium mounted at a given place. The
 * catalogue is prepared and the record loaded first, and the run is reported on err through
 * TellFingerprinting.
 */
#include "cli/FingerprintCommand.h"

#include "cli/NamedRecord.h"
#include "cli/PrintedText.h"
#include "core/app/CatalogueStartup.h"
#include "core/app/Messages.h"
#include "platform/LocalPath.h"

#include <QTextStream>

namespace kartotex {

int FingerprintCommand(const QString& dataHome, const QString& name, const QString& place,
                       QTextStream& err) {
    const CataloguePaths paths = CataloguePathsIn(LocalPath(dataHome));
    const Outcome prepared = PrepareCatalogue(paths);
    PrintMessage(err, prepared.message);
    if (!prepared.ok) {
        return 1;
    }
    const NamedRecord stored(dataHome, name, err);
    if (!stored.Found()) {
        return 1;
    }
    // Load problems are told but do not stop the run; their status is dropped.
    stored.PrintLoadProblems();
    const RecordFingerprinting run =
        FingerprintRecord(paths, stored.Entry(), stored.record(), AbsolutePlace(place));
    // Status 0 only when the run succeeded and no file had a problem.
    return TellFingerprinting(run, err) && run.problems.empty() ? 0 : 1;
}

// Per-file problems come first, then the outcome message. The summary of taken, already known,
// problem and bytes-read counts follows only on success.
bool TellFingerprinting(const RecordFingerprinting& run, QTextStream& err) {
    for (const FileProblem& problem : run.problems) {
        PrintMessage(err, messages::FileNotFingerprinted(problem.path, problem.state));
    }
    PrintMessage(err, run.outcome.message);
    if (!run.outcome.ok) {
        return false;
    }
    PrintMessage(err, messages::FingerprintSummary(run.taken, run.alreadyKnown, run.problems.size(),
                                                   run.bytesRead));
    return true;
}

} // namespace kartotex
