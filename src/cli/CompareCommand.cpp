/*
 * Runs the compare command. It prepares the catalogue, reads both operands through
 * ReadCompareSides, then compares their file lists with CompareFiles. Each side's unfingerprinted
 * files and its outcome message go to err before any comparison output, and a failed side ends the
 * command with 2. The three groups of files are written through one BufferedOutput, followed by a
 * verdict line, as text or as one JSON object a line. The exit status then follows whether all of
 * A is in B, unless the output could not be written.
 */
#include "cli/CompareCommand.h"

#include "cli/BufferedOutput.h"
#include "cli/CommandWords.h"
#include "cli/PrintedText.h"
#include "core/app/CatalogueStartup.h"
#include "core/app/CompareSources.h"
#include "core/app/Messages.h"
#include "platform/LocalPath.h"

#include <QTextStream>

namespace kartotex {
namespace {

// The text form of how a pair was judged; the JSON form in WriteLines uses its own fixed words
// instead.
const char* JudgedText(JudgedBy by) {
    return by == JudgedBy::Content ? messages::kByContent : messages::kByNameAndSize;
}

// Writes one line per compared file. In JSON it is an object with kind, path and judgement; in
// text it is the mark, a blank, the printed path, a TAB and the judgement in brackets. An empty
// list writes nothing.
void WriteLines(ByteWriter& output, bool json, char mark, const char* kind,
                const std::vector<ComparedLine>& lines) {
    for (const ComparedLine& line : lines) {
        if (json) {
            output.Append("{\"kind\": \"");
            output.Append(kind);
            output.Append("\", \"path\": ");
            output.AppendJsonString(line.path);
            output.Append(", \"by\": \"");
            output.Append(line.by == JudgedBy::Content ? "content" : "name+size");
            output.Append("\"}");
        } else {
            output.Append(mark);
            output.Append(' ');
            output.AppendPrinted(line.path);
            output.Append("\t[");
            output.Append(JudgedText(line.by));
            output.Append(']');
        }
        output.EndLine();
    }
}

} // namespace

std::optional<CompareArguments> ParseCompareArguments(const QStringList& words) {
    // The 2 asks OperandsWithJson for two operands; when it gives nothing, the use is invalid.
    const std::optional<JsonOperands> read = OperandsWithJson(words, 2);
    if (!read) {
        return std::nullopt;
    }
    return CompareArguments{read->operands[0], read->operands[1], read->json};
}

int CompareCommand(const QString& dataHome, const CompareArguments& arguments, QTextStream& out,
                   QTextStream& err) {
    const CataloguePaths paths = CataloguePathsIn(LocalPath(dataHome));
    const Outcome prepared = PrepareCatalogue(paths);
    // Printed even on success, since PrintMessage skips an empty message.
    PrintMessage(err, prepared.message);
    if (!prepared.ok) {
        return 2;
    }
    // Each word is handed over in two forms, its local bytes and its absolute place;
    // ReadCompareSides decides which of them is used.
    const std::array<CompareSide, 2> sides = ReadCompareSides(
        paths, {CompareOperand{LocalBytes(arguments.a), AbsolutePlace(arguments.a)},
                CompareOperand{LocalBytes(arguments.b), AbsolutePlace(arguments.b)}});
    // Side A is reported first, so a failure of A returns 2 before anything of B is printed.
    for (const CompareSide& side : sides) {
        for (const FileProblem& problem : side.problems) {
            PrintMessage(err, messages::FileNotFingerprinted(problem.path, problem.state));
        }
        PrintMessage(err, side.outcome.message);
        if (!side.outcome.ok) {
            return 2;
        }
    }
    const Comparison comparison = CompareFiles(sides[0].files, sides[1].files);
    BufferedOutput output(out);
    WriteLines(output, arguments.json, '-', "only-in-a", comparison.onlyInA);
    WriteLines(output, arguments.json, '+', "only-in-b", comparison.onlyInB);
    WriteLines(output, arguments.json, '~', "different", comparison.different);
    // The verdict is built only from the counts of files only in A and of different files; the
    // files only in B are not passed to it.
    const std::string verdict =
        messages::CompareVerdict(comparison.onlyInA.size(), comparison.different.size());
    if (arguments.json) {
        output.Append("{\"all-of-a-in-b\": ");
        output.Append(comparison.AllOfAInB() ? "true" : "false");
        output.Append(", \"same-by-content\": ");
        output.AppendNumber(comparison.sameByContent);
        output.Append(", \"same-by-name-and-size\": ");
        output.AppendNumber(comparison.sameByNameAndSize);
        output.Append(", \"message\": ");
        output.AppendJsonString(verdict);
        output.Append('}');
    } else {
        output.Append(verdict);
    }
    output.EndLine();
    output.Flush();
    // A write failure on the output turns the result into 2, even when the comparison itself
    // succeeded.
    if (!OutputWritten(out, err)) {
        return 2;
    }
    return comparison.AllOfAInB() ? 0 : 1;
}

} // namespace kartotex
