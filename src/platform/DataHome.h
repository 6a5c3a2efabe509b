#pragma once
// Where the program keeps its files: the data home, always ending with "/".

#include <QString>

namespace kartotex {

// `--home DIR` when given; else the executable's folder when a folder "data" already stands
// beside the executable (portable use); else $XDG_DATA_HOME/kartotex/.
QString ResolveDataHome(const QString& homeArgument, const QString& executableFolder);

} // namespace kartotex
