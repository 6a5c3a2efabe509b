#include "cli/ScanCommand.h"

#include "cli/ShowCommand.h"
#include "core/base/TextRules.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/scan/ScanMoment.h"
#include "core/scan/ScanRun.h"
#include "core/scan/Schemes.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"
#include "core/store/SaveCd.h"

#include <QDir>
#include <QTextStream>

#include <algorithm>

namespace kartotex {
namespace {

struct ChosenFilter {
    std::vector<std::string> entries; // in the order the dialog lists them
    int errorNumber = 0;
    bool found = false;
};

ChosenFilter FindFilter(const QString& dataHome, const QString& filterName) {
    const SchemesRead read =
        ReadSchemes((dataHome + QString::fromLatin1(kSchemesFileName)).toStdString());
    if (read.errorNumber != 0) {
        return {{}, read.errorNumber, false};
    }
    const std::vector<std::string> names = SchemeNames(read.lines);
    const std::string wanted = filterName.toStdString();
    const auto named = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
        return EqualsIgnoringCase(name, wanted);
    });
    if (named == names.end()) {
        return {};
    }
    const auto index = static_cast<std::size_t>(named - names.begin());
    return {SortedSchemeEntries(SchemeEntries(read.lines, index)), 0, true};
}

// Where a record of that name may be stored: the catalogue is sound and has no record of that
// name, ignoring letter case. Prints the refusal otherwise.
bool CanStoreAs(const CataloguePaths& paths, const QString& name, QTextStream& err) {
    std::error_code ignored;
    std::filesystem::create_directories(paths.dataFolder, ignored);
    FinishInterruptedReplacement(paths);
    if (!EnsureDataFiles(paths)) {
        err << QStringLiteral("Katalog v %1 nelze vytvořit.")
                   .arg(QString::fromStdString(paths.dataFolder.string()))
            << '\n';
        return false;
    }
    const CdListReadResult list = ReadCdList(paths.listFile);
    if (list.damaged) {
        err << QString::fromUtf8(kDamagedListMessage) << '\n';
        return false;
    }
    if (FindCdEntry(list.entries, name.toStdString()) < list.entries.size()) {
        err << QStringLiteral("CD tohoto jména již existuje..") << '\n';
        return false;
    }
    return true;
}

} // namespace

std::optional<ScanArguments> ParseScanArguments(const QStringList& words) {
    ScanArguments arguments;
    bool havePlace = false;
    bool haveFilter = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word == QStringLiteral("--filter") || word == QStringLiteral("--name")) {
            if (i + 1 >= words.size()) {
                return std::nullopt;
            }
            (word == QStringLiteral("--filter") ? arguments.filter : arguments.name) = words[++i];
            haveFilter = haveFilter || word == QStringLiteral("--filter");
        } else if (word == QStringLiteral("--no-info")) {
            arguments.info = false;
        } else if (word == QStringLiteral("--no-mp3")) {
            arguments.mp3 = false;
        } else if (word == QStringLiteral("--keep-empty")) {
            arguments.ignoreEmpty = false;
        } else if (word == QStringLiteral("--no-sub")) {
            arguments.notSub = true;
        } else if (word == QStringLiteral("--save")) {
            arguments.save = true;
        } else if (word.startsWith(QStringLiteral("--")) || havePlace) {
            return std::nullopt;
        } else {
            arguments.place = word;
            havePlace = true;
        }
    }
    if (!havePlace || arguments.place.isEmpty() || !haveFilter ||
        (arguments.save && arguments.name.isEmpty())) {
        return std::nullopt;
    }
    return arguments;
}

int ScanCommand(const QString& dataHome, const ScanArguments& arguments, QTextStream& out,
                QTextStream& err) {
    QDir().mkpath(dataHome);
    const ChosenFilter filter = FindFilter(dataHome, arguments.filter);
    if (filter.errorNumber != 0) {
        err << QStringLiteral("Chyba progrmu... ( %1)").arg(filter.errorNumber) << '\n';
        return 1;
    }
    if (!filter.found) {
        err << QStringLiteral("Filtr '%1' v souboru schemes.idx neexistuje.").arg(arguments.filter)
            << '\n';
        return 1;
    }
    if (filter.entries.empty()) {
        err << QStringLiteral("Vyberte schéma přípon..") << '\n';
        return 1;
    }
    const CataloguePaths paths = CataloguePathsIn(dataHome.toStdString());
    if (arguments.save && !CanStoreAs(paths, arguments.name, err)) {
        return 1;
    }
    // The record keeps where its files are, so a relative place is made absolute.
    const std::string place = QDir::cleanPath(QDir(arguments.place).absolutePath()).toStdString();
    if (!IsPlaceReady(place)) {
        err << QString::fromUtf8(kPlaceNotReadyMessage) << '\n';
        return 1;
    }

    ScanOptions options;
    options.filter = filter.entries;
    options.info = arguments.info;
    options.mp3 = arguments.mp3;
    options.notSub = arguments.notSub;
    options.ignoreEmpty = arguments.ignoreEmpty;
    options.name = arguments.name.toStdString();
    // Pictures are neither printed nor stored, so the file type table is not read.
    const FileTypeTable noTypes;
    const ScanMoment moment = CurrentScanMoment();
    const ScanResult scanned = RunScanCore(place, options, noTypes, moment.date, moment.time);
    WriteTree(scanned.record, out);

    if (!arguments.save) {
        return 0;
    }
    switch (StoreNewRecord(paths, options.name, scanned.record.items)) {
    case SaveOutcome::Saved:
        return 0;
    case SaveOutcome::NameHasLineBreak:
        err << QStringLiteral("Jméno záznamu nesmí obsahovat konec řádku.") << '\n';
        return 1;
    default:
        err << QStringLiteral("Záznam se nepodařilo uložit; katalog zůstal beze změny.") << '\n';
        return 1;
    }
}

} // namespace kartotex
