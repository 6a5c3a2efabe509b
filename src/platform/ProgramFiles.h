#pragma once
// The files that ship with the program and are only read: tips.dat, manual.htm, klavesy.htm.

#include <QString>

namespace kartotex {

// Where the program file `name` is: in the data home when one is there, else where the program
// installed it (<prefix>/share/kartotex/), else in the source tree's resources/ when the program
// runs from its build folder. When none is there, the data home's path, so that opening it fails.
QString ProgramFilePath(const QString& dataHome, const QString& name);

} // namespace kartotex
