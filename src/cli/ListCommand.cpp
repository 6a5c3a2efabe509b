#include "cli/ListCommand.h"

#include "core/store/Catalogue.h"
#include "core/store/CdList.h"

#include <QTextStream>

namespace kartotex {

int ListCommand(const QString& dataHome, QTextStream& out, QTextStream& err) {
    const CataloguePaths paths = CataloguePathsIn(dataHome.toStdString());
    const CdListReadResult list = ReadCdList(paths.listFile);
    for (const CdEntry& entry : list.entries) {
        out << QString::fromStdString(entry.name) << '\n';
    }
    if (list.damaged) {
        err << QString::fromUtf8(kDamagedListMessage) << '\n';
        return 1;
    }
    return 0;
}

} // namespace kartotex
