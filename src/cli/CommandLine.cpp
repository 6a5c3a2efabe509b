/*
 * Turns the process arguments into a data home and a command's words, then runs the one command
 * whose name and arguments fit, writing to the given out and err streams. ParseArguments comes
 * first and only splits off --home. RunCommand then calls RunOneCommand, which tries each command
 * name in turn and falls back to the usage text with status 2. RunCommand also turns any exception
 * into a printed message and status 1, and fails the run when either stream could not be written.
 */
#include "cli/CommandLine.h"

#include "cli/CheckCommand.h"
#include "cli/CommandWords.h"
#include "cli/CompareCommand.h"
#include "cli/DuplicatesCommand.h"
#include "cli/ExportCommand.h"
#include "cli/FindCommand.h"
#include "cli/FingerprintCommand.h"
#include "cli/IndexCommand.h"
#include "cli/InfoCommand.h"
#include "cli/ListCommand.h"
#include "cli/PrintedText.h"
#include "cli/RecordCommands.h"
#include "cli/RepairCommand.h"
#include "cli/ScanCommand.h"
#include "cli/SearchCommand.h"
#include "cli/ShowCommand.h"
#include "cli/SpaceCommands.h"
#include "cli/UpdateCommand.h"
#include "cli/VerifyCommand.h"
#include "cli/WhichCommand.h"
#include "core/app/WorkFailure.h"
#include "platform/DataHome.h"

#include <QTextStream>

namespace kartotex {

// Splits the --home option from the rest: every other word, from the first one on, goes into
// command in the order given, so the command's own options pass through untouched.
ParsedArguments ParseArguments(const QStringList& arguments) {
    ParsedArguments parsed;
    // Index 0 is skipped as the program's own name; with no further words both home and command
    // stay empty.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // --home counts only while no command word has been seen: for "list --home x" the command
        // is list, --home, x, and the list command gets all three. A second --home before the
        // command replaces the first.
        if (parsed.command.isEmpty() && argument == QStringLiteral("--home")) {
            // A bare --home as the last word has no value, so parsing stops there with usageError
            // set and whatever was gathered before.
            if (i + 1 >= arguments.size()) {
                parsed.usageError = true;
                return parsed;
            }
            // The pre-increment consumes the value, so the loop resumes at the word after it; a
            // value that itself starts with -- is still taken as the home.
            parsed.home = arguments[++i];
        } else if (parsed.command.isEmpty() && argument.startsWith(QStringLiteral("--home="))) {
            // 7 is the length of "--home=", so "--home=/data" gives /data, and "--home=" alone
            // gives an empty home.
            parsed.home = argument.mid(7);
        } else {
            parsed.command.append(argument);
        }
    }
    return parsed;
}

// The Czech help text, printed to out for --help and to err with status 2 whenever the words fit
// no command.
QString UsageText() {
    return QStringLiteral(
        "Použití:\n"
        "  kartotex [--home DIR]                     spustí okno programu\n"
        "  kartotex --help | --version               vypíše tuto nápovědu nebo verzi programu\n"
        "  kartotex [--home DIR] list                vypíše jména uložených záznamů\n"
        "  kartotex [--home DIR] show JMÉNO [--json] vypíše strom záznamu\n"
        "  kartotex [--home DIR] info JMÉNO [--json] vypíše údaje o médiu záznamu\n"
        "  kartotex [--home DIR] scan CESTA --filter FILTR [--name JMÉNO] [--no-info]\n"
        "                        [--tags mp3|all|none] [--keep-empty] [--no-sub] [--archives]\n"
        "                        [--fingerprints] [--details] [--save]\n"
        "                                            prohledá složku, vypíše strom nového "
        "záznamu,\n"
        "                                            s --save ho uloží pod jménem JMÉNO;\n"
        "                                            --tags all čte značky všech zvukových "
        "formátů,\n"
        "                                            --details údaje fotografií, videí a "
        "zvuků\n"
        "  kartotex [--home DIR] update JMÉNO CESTA [--dry-run] [--force] [--filter FILTR]\n"
        "                        [--tags mp3|all|none] [--keep-empty] [--no-sub] [--archives]\n"
        "                        [--fingerprints] [--details]\n"
        "                                            prohledá médium znovu, ponechá komentáře "
        "a\n"
        "                                            přejmenování položek, vypíše změny (+ - ~ "
        ">)\n"
        "                                            a záznam uloží (s --dry-run jen vypíše)\n"
        "  kartotex [--home DIR] fingerprint JMÉNO CESTA\n"
        "                                            přečte soubory záznamu z média v CESTĚ a "
        "uloží\n"
        "                                            otisky jejich obsahu (jen chybějící)\n"
        "  kartotex [--home DIR] verify JMÉNO CESTA  přečte médium záznamu znovu a vypíše "
        "soubory\n"
        "                                            s jiným obsahem (!), změněné (~), chybějící "
        "(-),\n"
        "                                            nové (+) a přesunuté (>); vrátí 0, když "
        "souhlasí\n"
        "  kartotex [--home DIR] compare A B [--json]\n"
        "                                            porovná dva záznamy nebo složky: soubory "
        "jen v A (-),\n"
        "                                            jen v B (+), s jiným obsahem (~); vrátí 0, "
        "když je\n"
        "                                            každý soubor z A i v B, jinak 1\n"
        "  kartotex [--home DIR] which CESTA [--json]\n"
        "                                            vypíše jména záznamů, jejichž médium cestu "
        "obsahuje;\n"
        "                                            vrátí 0 při nálezu, 1 bez nálezu\n"
        "  kartotex [--home DIR] find TEXT [--record JMÉNO] [--whole] [--no-comments]\n"
        "                        [--mp3 all|title|artist|album|comment] [--json]\n"
        "                                            najde položky ve všech záznamech (nebo v "
        "jednom);\n"
        "                                            vrátí 0 při nálezu, 1 bez nálezu\n"
        "  kartotex [--home DIR] index [--rebuild]   doplní rejstřík hledání (s --rebuild ho "
        "vytvoří\n"
        "                                            znovu) a vypíše jeho stav\n"
        "  kartotex [--home DIR] search DOTAZ... [--json] [--long] [--count] [--limit N]\n"
        "                        [--sort name|size|modified|record]\n"
        "                                            najde položky dotazem: slova, \"fráze\", "
        "-slovo,\n"
        "                                            A OR B, (závorky), * a ?, pole name: "
        "comment:\n"
        "                                            path: ext: type: in: size: modified: "
        "created:\n"
        "                                            accessed: title: artist: album: year: "
        "genre:\n"
        "                                            tagcomment: taken: camera: duration: "
        "pixels:\n"
        "                                            re:; vrátí 0 při nálezu, 1 "
        "bez\n"
        "                                            nálezu, 2 u dotazu, který nelze přečíst\n"
        "  kartotex [--home DIR] rename JMÉNO NOVÉ   přejmenuje uložený záznam\n"
        "  kartotex [--home DIR] delete JMÉNO        smaže uložený záznam (bez dotazu)\n"
        "  kartotex [--home DIR] export JMÉNO --format csv|html|json [--output SOUBOR]\n"
        "                                            vyveze záznam do CSV, HTML nebo JSON\n"
        "  kartotex [--home DIR] duplicates [--by name|name+size]\n"
        "                                            vypíše soubory uložené víckrát, od největší "
        "ztráty\n"
        "  kartotex [--home DIR] stats [JMÉNO] [--json]\n"
        "                                            vypíše, co zabírá místo v katalogu (nebo v "
        "záznamu):\n"
        "                                            typy souborů, největší složky a soubory, "
        "média\n"
        "  kartotex [--home DIR] du JMÉNO [CESTA] [--depth N] [--bytes]\n"
        "                                            vypíše složky záznamu s velikostí jejich "
        "souborů\n"
        "                                            jako du -h --max-depth=N (s --bytes v "
        "bajtech)\n"
        "  kartotex [--home DIR] check               zkontroluje soubory katalogu, filtrů a typů\n"
        "                                            souborů; vrátí 1, je-li některý poškozen\n"
        "  kartotex [--home DIR] repair              opraví poškozený katalog: ponechá čitelné "
        "záznamy,\n"
        "                                            vypustí nečitelné, původní soubory uloží "
        "jako *.bak\n"
        "Slovo -- ukončí volby příkazu: každé další slovo je jméno nebo cesta.\n");
}

namespace {

// Each branch below runs a command only when both its name and its arguments fit. A name whose
// arguments are refused falls through the remaining branches, none of which match that name, down
// to the usage text.
int RunOneCommand(const ParsedArguments& parsed, const QString& executableFolder,
                  const QString& version, QTextStream& out, QTextStream& err) {
    // An empty command also ends here with status 2, whatever ParseArguments left in home.
    if (parsed.usageError || parsed.command.isEmpty()) {
        err << UsageText();
        return 2;
    }
    const QString& name = parsed.command.first();
    const QStringList rest = parsed.command.mid(1);
    // Help and version are answered only as the sole word; "--help list" or "--version x" fall
    // through to the usage error.
    if ((name == QStringLiteral("--help") || name == QStringLiteral("-h")) && rest.isEmpty()) {
        out << UsageText();
        return 0;
    }
    if (name == QStringLiteral("--version") && rest.isEmpty()) {
        out << QStringLiteral("kartotex ") << version << '\n';
        return 0;
    }
    // Help and version return before this, so they never resolve the data home.
    const QString dataHome = ResolveDataHome(parsed.home, executableFolder);
    // operands is none when any remaining word is an option before "--". noWords needs no options
    // and no operands, so "list --" still runs list while "list x" or "list --json" does not.
    const std::optional<QStringList> operands = OperandsOnly(rest);
    const bool noWords = operands && operands->isEmpty();
    if (name == QStringLiteral("list") && noWords) {
        return ListCommand(dataHome, out, err);
    }
    // check writes only to out; the damage shows in its report lines, and its exit status comes
    // from the report.
    if (name == QStringLiteral("check") && noWords) {
        return CheckCommand(dataHome, out);
    }
    if (name == QStringLiteral("repair") && noWords) {
        return RepairCommand(dataHome, out, err);
    }
    // The argument parsers return none for words they refuse; show and info share one parser, so
    // they take the same name and --json.
    if (name == QStringLiteral("show")) {
        if (const std::optional<ShowArguments> show = ParseShowArguments(rest)) {
            return ShowCommand(dataHome, show->name, show->json, out, err);
        }
    }
    if (name == QStringLiteral("info")) {
        if (const std::optional<ShowArguments> info = ParseShowArguments(rest)) {
            return InfoCommand(dataHome, info->name, info->json, out, err);
        }
    }
    if (name == QStringLiteral("find")) {
        if (const std::optional<FindArguments> find = ParseFindArguments(rest)) {
            return FindCommand(dataHome, *find, out, err);
        }
    }
    // index parses to a bare rebuild flag; none only when the words are refused.
    if (name == QStringLiteral("index")) {
        if (const std::optional<bool> rebuild = ParseIndexArguments(rest)) {
            return IndexCommand(dataHome, *rebuild, out, err);
        }
    }
    if (name == QStringLiteral("search")) {
        if (const std::optional<SearchArguments> search = ParseSearchArguments(rest)) {
            return SearchCommand(dataHome, *search, out, err);
        }
    }
    // rename needs exactly two operands and a non-empty new name; the old name is passed on even
    // when empty.
    if (name == QStringLiteral("rename") && operands && operands->size() == 2 &&
        !(*operands)[1].isEmpty()) {
        return RenameCommand(dataHome, (*operands)[0], (*operands)[1], err);
    }
    // delete takes any single operand and passes an empty one on as well.
    if (name == QStringLiteral("delete") && operands && operands->size() == 1) {
        return DeleteCommand(dataHome, operands->first(), err);
    }
    if (name == QStringLiteral("export")) {
        if (const std::optional<ExportArguments> exported = ParseExportArguments(rest)) {
            return ExportCommand(dataHome, *exported, out, err);
        }
    }
    if (name == QStringLiteral("duplicates")) {
        if (const std::optional<DuplicateKey> key = ParseDuplicatesArguments(rest)) {
            return DuplicatesCommand(dataHome, *key, out, err);
        }
    }
    if (name == QStringLiteral("stats")) {
        if (const std::optional<StatsArguments> stats = ParseStatsArguments(rest)) {
            return StatsCommand(dataHome, *stats, out, err);
        }
    }
    if (name == QStringLiteral("du")) {
        if (const std::optional<DuArguments> du = ParseDuArguments(rest)) {
            return DuCommand(dataHome, *du, out, err);
        }
    }
    // scan and update parse many options; their parsers decide which combinations are valid, and a
    // refusal here means usage status 2 rather than a command failure.
    if (name == QStringLiteral("scan")) {
        if (const std::optional<ScanArguments> scan = ParseScanArguments(rest)) {
            return ScanCommand(dataHome, *scan, out, err);
        }
    }
    if (name == QStringLiteral("update")) {
        if (const std::optional<UpdateArguments> update = ParseUpdateArguments(rest)) {
            return UpdateCommand(dataHome, *update, out, err);
        }
    }
    // fingerprint and verify both need a record name and a non-empty path, and neither accepts an
    // option before "--".
    if (name == QStringLiteral("fingerprint") && operands && operands->size() == 2 &&
        !(*operands)[1].isEmpty()) {
        return FingerprintCommand(dataHome, (*operands)[0], (*operands)[1], err);
    }
    // verify differs from fingerprint here only in also writing to out.
    if (name == QStringLiteral("verify") && operands && operands->size() == 2 &&
        !(*operands)[1].isEmpty()) {
        return VerifyCommand(dataHome, (*operands)[0], (*operands)[1], out, err);
    }
    if (name == QStringLiteral("compare")) {
        if (const std::optional<CompareArguments> compare = ParseCompareArguments(rest)) {
            return CompareCommand(dataHome, *compare, out, err);
        }
    }
    if (name == QStringLiteral("which")) {
        if (const std::optional<WhichArguments> which = ParseWhichArguments(rest)) {
            return WhichCommand(dataHome, *which, out, err);
        }
    }
    // Reached by an unknown name and by any known name whose arguments were refused, including
    // list, check or repair given any words.
    err << UsageText();
    return 2;
}

} // namespace

// Wraps RunOneCommand so that an exception from a command becomes status 1 instead of leaving this
// function.
int RunCommand(const ParsedArguments& parsed, const QString& executableFolder,
               const QString& version, QTextStream& out, QTextStream& err) {
    int status = 1;
    try {
        // Status 2 for bad usage passes through unchanged when the output was written.
        status = RunOneCommand(parsed, executableFolder, version, out, err);
    } catch (...) {
        // Out of memory, above all: told in Czech instead of ending the process, and the
        // command's writers have left the files as they were.
        PrintMessage(err, FailureOf(std::current_exception()).message);
        status = 1;
    }
    // Output that did not reach its file is a failure, whatever the command did.
    return OutputWritten(out, err) ? status : 1;
}

} // namespace kartotex
