#pragma once
// `kartotex info NAME [--json]`: what is known of the medium a stored record was scanned from.

#include "core/medium/MediumIdentity.h"

#include <QString>

#include <optional>
#include <string_view>

class QTextStream;

namespace kartotex {

int InfoCommand(const QString& dataHome, const QString& name, bool json, QTextStream& out,
                QTextStream& err);

// The record's name and each detail of its medium that was read, one "name: text" a line, or a
// line saying that nothing is known of it; with `json` one object.
void WriteMediumInfo(std::string_view recordName, const std::optional<MediumIdentity>& medium,
                     bool json, QTextStream& out);

} // namespace kartotex
