/*
 * Runs the verify command. It prepares the catalogue, loads the named record, has VerifyMedium
 * compare it with the medium at the place, then prints the differences and a verdict. Setup and
 * comparison errors go to err and give 2. The difference lines are gathered in a BufferedOutput
 * and flushed before the output is checked, so a failed write also gives 2.
 */
#include "cli/VerifyCommand.h"

#include "cli/BufferedOutput.h"
#include "cli/NamedRecord.h"
#include "cli/PrintedText.h"
#include "core/app/CatalogueStartup.h"
#include "core/app/Messages.h"
#include "core/app/VerifyMedium.h"
#include "platform/LocalPath.h"

#include <QTextStream>

namespace kartotex {
namespace {

// Each path becomes one line: the mark, a space, then the path in printed form. An empty list
// writes nothing.
void WritePaths(ByteWriter& output, char mark, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        output.Append(mark);
        output.Append(' ');
        output.AppendPrinted(path);
        output.EndLine();
    }
}

} // namespace

int VerifyCommand(const QString& dataHome, const QString& name, const QString& place,
                  QTextStream& out, QTextStream& err) {
    const CataloguePaths paths = CataloguePathsIn(LocalPath(dataHome));
    const Outcome prepared = PrepareCatalogue(paths);
    PrintMessage(err, prepared.message);
    if (!prepared.ok) {
        return 2;
    }
    const NamedRecord stored(dataHome, name, err);
    if (!stored.Found()) {
        return 2;
    }
    // Load problems are reported but do not stop the comparison.
    stored.PrintLoadProblems();
    const MediumCheck check =
        VerifyMedium(paths, stored.Entry(), stored.record(), AbsolutePlace(place));
    PrintMessage(err, check.outcome.message);
    if (!check.outcome.ok) {
        return 2;
    }
    // Files that could not be fingerprinted get one message each on err, printed before any
    // difference line, and the command goes on.
    for (const FileProblem& problem : check.problems) {
        PrintMessage(err, messages::FileNotFingerprinted(problem.path, problem.state));
    }
    BufferedOutput output(out);
    // The groups always come in this order: content changes, other changes, missing, added, then
    // moves.
    WritePaths(output, '!', check.contentChanged);
    WritePaths(output, '~', check.changed);
    WritePaths(output, '-', check.missing);
    WritePaths(output, '+', check.added);
    for (const auto& [from, to] : check.moved) {
        output.Append("> ");
        output.AppendPrinted(from);
        output.Append(" -> ");
        output.AppendPrinted(to);
        output.EndLine();
    }
    output.Append(messages::VerifyVerdict(check.verified, check.unverified, check.Differs()));
    output.EndLine();
    output.Flush();
    // When OutputWritten reports failure, the exit code is 2 whatever the verdict was.
    if (!OutputWritten(out, err)) {
        return 2;
    }
    return check.Differs() ? 1 : 0;
}

} // namespace kartotex
