#pragma once
// Where the program keeps its files: the data home, always ending with "/".

#include <QString>

namespace kartotex {

// `--home DIR` when given; else the executable's folder when a folder "data" already stands
// beside the executable (portable use); else $XDG_DATA_HOME/kartotex/.
QString ResolveDataHome(const QString& homeArgument, const QString& executableFolder);

// A file that ships with the program and is only read (tips, help pages): the data home
// first, then where the program was installed, then the source tree's resources.
QString FindShippedFile(const QString& dataHome, const QString& name);

} // namespace kartotex
