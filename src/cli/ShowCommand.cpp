#include "cli/ShowCommand.h"

#include "cli/BufferedOutput.h"
#include "cli/NamedRecord.h"
#include "core/browse/TreeOrder.h"
#include "core/export/RecordExport.h"

#include <QTextStream>

namespace kartotex {

void WriteTree(const Record& record, ByteWriter& output) {
    ForEachNodeInOrder(record, [&](std::size_t row, std::size_t depth) {
        output.AppendIndent(depth * 2);
        output.AppendPrinted(record.items[row].displayText());
        output.EndLine();
    });
}

int ShowCommand(const QString& dataHome, const QString& name, bool json, QTextStream& out,
                QTextStream& err) {
    const NamedRecord named(dataHome, name, err);
    if (!named.Found()) {
        return 1;
    }
    BufferedOutput output(out);
    if (json) {
        WriteRecordJson(named.record(), output);
    } else {
        WriteTree(named.record(), output);
    }
    output.Flush();
    return named.PrintLoadProblems();
}

} // namespace kartotex
