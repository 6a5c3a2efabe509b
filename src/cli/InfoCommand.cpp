/*
 * Looks up a record by name, reads its extras for the medium identity, and prints that identity as
 * "name: text" lines or as one JSON object. WriteMediumInfo is the shared printer, and WriteJson
 * builds the JSON form from only the fields that were read.
 */
#include "cli/InfoCommand.h"

#include "cli/NamedRecord.h"
#include "cli/PrintedText.h"
#include "core/app/MediumDetails.h"
#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "core/base/Cp1250.h"
#include "platform/LocalPath.h"

#include <QStringList>
#include <QTextStream>

#include <utility>

namespace kartotex {
namespace {

// {"name": ..., "medium": null} for a record without details, else "medium" holds the fields
// that were read; sizes in bytes, the scan's moment in seconds since the epoch.
void WriteJson(std::string_view recordName, const std::optional<MediumIdentity>& medium,
               QTextStream& out) {
    // The record name is always written; medium is null when no identity was read.
    out << "{\"name\":" << JsonString(recordName) << ",\"medium\":";
    if (!medium) {
        out << "null}\n";
        return;
    }
    QStringList members;
    // Empty text fields are left out; the others are turned to text by Utf8OrCp1250 before JSON
    // escaping.
    const auto text = [&members](const char* key, const std::string& bytes) {
        if (!bytes.empty()) {
            members << QStringLiteral("\"%1\":%2").arg(key, JsonString(Utf8OrCp1250(bytes)));
        }
    };
    // Optional numbers are left out when they hold no value.
    const auto number = [&members](const char* key, const auto& value) {
        if (value) {
            members << QStringLiteral("\"%1\":%2").arg(key).arg(*value);
        }
    };
    text("label", medium->label);
    text("uuid", medium->uuid);
    text("fileSystem", medium->fileSystem);
    text("device", medium->device);
    text("mountPoint", medium->mountPoint);
    number("totalBytes", medium->totalBytes);
    number("freeBytes", medium->freeBytes);
    // A scan moment of 0 counts as unknown and is left out.
    number("scanMoment",
           medium->scanMoment != 0 ? std::optional(medium->scanMoment) : std::nullopt);
    // Closes the medium object and then the outer one. For example, a record "x" with only a label
    // "DISC" gives {"name":"x","medium":{"label":"DISC"}}, and with no fields read the medium is
    // {}.
    out << '{' << members.join(',') << "}}\n";
}

} // namespace

int InfoCommand(const QString& dataHome, const QString& name, bool json, QTextStream& out,
                QTextStream& err) {
    const CataloguePaths paths = CataloguePathsIn(LocalPath(dataHome));
    const NamedEntry named = FindNamedEntry(paths, name, err);
    if (!named.entry) {
        return 1;
    }
    std::optional<MediumIdentity> medium;
    // When no extras can be read, the record is shown as having no medium details.
    if (std::optional<RecordExtras> extras = ReadExtrasOf(paths, *named.entry)) {
        medium = std::move(extras->medium);
    }
    WriteMediumInfo(named.entry->name, medium, json, out);
    // Details are printed even from a damaged list, but the status is then 1.
    return named.listDamaged ? 1 : 0;
}

void WriteMediumInfo(std::string_view recordName, const std::optional<MediumIdentity>& medium,
                     bool json, QTextStream& out) {
    if (json) {
        WriteJson(recordName, medium, out);
        return;
    }
    const auto line = [&out](const char* name, const QString& text) {
        out << QString::fromUtf8(name) << QStringLiteral(": ") << text << '\n';
    };
    line(messages::kMediumRecord, PrintedText(recordName));
    if (!medium) {
        out << QString::fromUtf8(messages::kNoMediumDetails) << '\n';
        return;
    }
    for (const MediumDetail& detail : MediumDetails(*medium)) {
        line(detail.name, PrintedText(detail.text));
    }
}

} // namespace kartotex
