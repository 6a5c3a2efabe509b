/*
 * Parses the words of `show` and prints a stored record, either as the indented tree WriteTree
 * builds or as JSON rows with their stored details. NamedRecord finds and loads the record and
 * reports on err. Its load problems are printed after the output, and their result is the exit
 * status.
 */
#include "cli/ShowCommand.h"

#include "cli/BufferedOutput.h"
#include "cli/CommandWords.h"
#include "cli/NamedRecord.h"
#include "core/app/DataHomeFiles.h"
#include "core/app/ItemDetails.h"
#include "core/browse/TreeOrder.h"
#include "core/export/RecordExport.h"
#include "platform/LocalPath.h"

#include <QTextStream>

#include <string_view>
#include <vector>

namespace kartotex {

void WriteTree(const Record& record, ByteWriter& output) {
    const std::vector<NodeInOrder> nodes = NodesInOrder(record);
    WriteInBatches(
        nodes.size(),
        [&](std::size_t first, std::size_t end, ByteWriter& batch) {
            // A batch's texts are gathered first: in tree order the rows lie far apart, and a
            // short loop has many of them on their way from memory at once.
            std::vector<std::string_view> texts(end - first);
            for (std::size_t i = first; i < end; ++i) {
                texts[i - first] = record.items[nodes[i].row].displayText();
                // The prefetch is only a compiler hint and does not change what is written.
                __builtin_prefetch(texts[i - first].data());
            }
            for (std::size_t i = first; i < end; ++i) {
                // Example: a node at depth 3 gets six blanks of indent.
                batch.AppendIndent(std::size_t{nodes[i].depth} * 2);
                batch.AppendPrinted(texts[i - first]);
                batch.EndLine();
            }
        },
        output);
}

// Exactly one non-option word, the name, is required, and --json may come before or after it.
std::optional<ShowArguments> ParseShowArguments(const QStringList& words) {
    ShowArguments arguments;
    bool haveName = false;
    CommandWords walk(words);
    while (walk.Next()) {
        if (walk.Is("--json")) {
            arguments.json = true;
        } else if (walk.IsOption() || haveName) {
            return std::nullopt;
        } else {
            arguments.name = walk.Word();
            haveName = true;
        }
    }
    return haveName ? std::optional(arguments) : std::nullopt;
}

int ShowCommand(const QString& dataHome, const QString& name, bool json, QTextStream& out,
                QTextStream& err) {
    const NamedRecord named(dataHome, name, err);
    if (!named.Found()) {
        return 1;
    }
    BufferedOutput output(out);
    if (json) {
        // Only the JSON form reads stored details, so only it needs the catalogue paths.
        const CataloguePaths paths = DataHomeFilesIn(LocalPath(dataHome)).catalogue;
        WriteRecordJson(named.record(), output,
                        StoredDetailsOfRecord(paths, named.Entry(), named.record().items));
    } else {
        WriteTree(named.record(), output);
    }
    output.Flush();
    return named.PrintLoadProblems();
}

} // namespace kartotex
