#pragma once
// The main window's title once it has started: "Kartotex v" with the major and minor number of
// the build's version ("2.0.4" gives "Kartotex v2.0").

#include <QString>

namespace kartotex {

QString MainWindowTitle(const QString& buildVersion);

} // namespace kartotex
