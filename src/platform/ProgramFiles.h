#pragma once
// The files that ship with the program and are only read: tips.dat, manual.htm, klavesy.htm.

#include <QString>

namespace kartotex {

// Where the program file `name` is: where the program installed it (<prefix>/share/kartotex/),
// else in the source tree's resources/ when the program runs from its build folder. When neither
// holds it, the installed path, so that opening it fails and tells where it was looked for.
QString ProgramFilePath(const QString& name);

} // namespace kartotex
