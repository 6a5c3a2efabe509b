/*
 * Runs three content commands: fingerprinting the files of the current record's medium, verifying
 * a medium against its record, and comparing two records or folders. Each command asks the user
 * for input, reads on a worker while busyWalk_ shows progress and offers cancelling, then turns
 * the result into marked lines and a verdict in a modal report. The first two commands need a
 * current record with a non-empty tree. Their actions are re-enabled to match whenever the
 * catalogue's current record changes.
 */
#include "gui/scan/ContentController.h"

#include "core/app/CompareSources.h"
#include "core/app/Messages.h"
#include "core/app/RecordFingerprints.h"
#include "core/app/RecordLoadSave.h"
#include "core/app/VerifyMedium.h"
#include "gui/scan/ContentReportWindow.h"
#include "gui/scan/MediumFolder.h"
#include "gui/scan/MediumReading.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/OutcomeMessage.h"
#include "gui/store/CatalogueController.h"
#include "platform/LocalPath.h"

#include <QAction>

namespace kartotex {
namespace {

// Builds one report line: Line("-", "docs/a.txt", "x") gives "- docs/a.txt   (x)", and without
// `what` the bracket part is left off.
QString Line(const char* mark, const std::string& path, const char* what = nullptr) {
    QString line = QString::fromUtf8(mark) + QLatin1Char(' ') + QString::fromStdString(path);
    if (what != nullptr) {
        line += QStringLiteral("   (") + QString::fromUtf8(what) + QLatin1Char(')');
    }
    return line;
}

void AddCompared(QStringList& lines, const char* mark, const std::vector<ComparedLine>& compared) {
    // Each line is tagged with how the two files were judged: by content, or by name and size.
    for (const ComparedLine& line : compared) {
        lines.append(
            Line(mark, line.path,
                 line.by == JudgedBy::Content ? messages::kByContent : messages::kByNameAndSize));
    }
}

} // namespace

ContentController::ContentController(AppContext& context, const Record& record,
                                     CatalogueController& catalogue, ContentCommands commands,
                                     QWidget* window)
    : QObject(window), context_(context), record_(record), catalogue_(catalogue),
      commands_(commands), window_(window), busyWalk_(window) {
    connect(commands_.fingerprint, &QAction::triggered, this,
            &ContentController::FingerprintCommand);
    connect(commands_.verify, &QAction::triggered, this, &ContentController::VerifyCommand);
    connect(commands_.compare, &QAction::triggered, this, &ContentController::CompareCommand);
    // Keeps the enabled state in step with the catalogue; the call below sets it for the record
    // that is current at construction.
    connect(&catalogue_, &CatalogueController::CurrentCdChanged, this,
            &ContentController::EnableCommands);
    EnableCommands();
}

void ContentController::EnableCommands() {
    // True for a named current record with at least one node in its tree; ChooseMediumFolder
    // applies the same test. The compare action is not touched here.
    const bool stored = !catalogue_.CurrentCd().name.empty() && record_.tree.NodeCount() > 0;
    commands_.fingerprint->setEnabled(stored);
    commands_.verify->setEnabled(stored);
}

QString ContentController::ChooseMediumFolder(const QString& prompt) {
    // Callers treat an empty result as a stop, so having no record and cancelling the choice end
    // the command in the same way.
    if (catalogue_.CurrentCd().name.empty() || record_.tree.NodeCount() == 0) {
        return QString();
    }
    const std::optional<RecordExtras> extras =
        ReadExtrasOf(catalogue_.Paths(), catalogue_.CurrentCd());
    // The record's extras, when they can be read, feed MediumFolder, and its result goes to the
    // folder chooser.
    return context_.prompt.ChooseFolderFrom(window_, prompt, MediumFolder(record_, extras));
}

QString ContentController::AskSide(const QString& prompt, const QString& suggested) {
    return context_.prompt.Input(window_, prompt, QStringLiteral("Porovnat záznamy"), suggested);
}

void ContentController::ShowReport(const QString& title, const QString& verdict,
                                   const QStringList& lines) {
    // A local dialog run with exec, so the command returns only after the report is closed.
    ContentReportWindow report(title, verdict, lines, window_);
    report.exec();
}

template <typename Result>
std::optional<Result> ContentController::ReadMedium(const QString& prompt,
                                                    MediumReading<Result> read) {
    const QString place = ChooseMediumFolder(prompt);
    if (place.isEmpty()) {
        return std::nullopt;
    }
    // The chosen folder is passed as a local path string; ReadMediumOnWorker handles the worker,
    // progress and errors, and its empty result also ends the command.
    return ReadMediumOnWorker(StoredMedium{catalogue_.Paths(), catalogue_.CurrentCd(), record_,
                                           LocalPath(place).string()},
                              read, busyWalk_, context_.prompt, window_);
}

void ContentController::FingerprintCommand() {
    const std::optional<RecordFingerprinting> run = ReadMedium<RecordFingerprinting>(
        QStringLiteral("Vyberte složku, ve které je médium záznamu (otisky se spočítají jen "
                       "chybějící)"),
        FingerprintRecord);
    if (!run) {
        return;
    }
    QStringList lines;
    lines += NotFingerprintedLines(run->problems);
    std::string verdict = messages::FingerprintSummary(run->taken, run->alreadyKnown,
                                                       run->problems.size(), run->bytesRead);
    // StatusChanged and the report get the same text, with the cancel note on its own line before
    // the summary when the run was stopped.
    if (run->stopped) {
        verdict = std::string(messages::kFingerprintsCancelled) + "\n" + verdict;
    }
    emit StatusChanged(QString::fromStdString(verdict));
    ShowReport(QStringLiteral("Otisky obsahu souborů"), QString::fromStdString(verdict), lines);
}

void ContentController::VerifyCommand() {
    const std::optional<MediumCheck> check = ReadMedium<MediumCheck>(
        QStringLiteral("Vyberte složku, ve které je médium záznamu"), VerifyMedium);
    if (!check) {
        return;
    }
    QStringList lines;
    // Lines are grouped by kind with a mark for each: ! content changed, ~ changed, - missing, +
    // added, > moved (as "from -> to"), then files that got no fingerprint.
    for (const std::string& path : check->contentChanged) {
        lines.append(Line("!", path, messages::kContentChanged));
    }
    for (const std::string& path : check->changed) {
        lines.append(Line("~", path, messages::kVerifyChanged));
    }
    for (const std::string& path : check->missing) {
        lines.append(Line("-", path, messages::kVerifyMissing));
    }
    for (const std::string& path : check->added) {
        lines.append(Line("+", path, messages::kVerifyAdded));
    }
    for (const auto& [from, to] : check->moved) {
        lines.append(Line(">", from + " -> " + to, messages::kVerifyMoved));
    }
    lines += NotFingerprintedLines(check->problems);
    const QString verdict = QString::fromStdString(
        messages::VerifyVerdict(check->verified, check->unverified, check->Differs()));
    emit StatusChanged(verdict);
    ShowReport(QStringLiteral("Ověření média"), verdict, lines);
}

void ContentController::CompareCommand() {
    // Side A is offered the current record's name and side B starts empty; an empty answer for
    // either side ends the command.
    const QString a = AskSide(QStringLiteral("Záznam nebo složka A (soubory, které se hledají):"),
                              QString::fromStdString(catalogue_.CurrentCd().name));
    if (a.isEmpty()) {
        return;
    }
    const QString b = AskSide(QStringLiteral("Záznam nebo složka B (kde se hledají):"), QString());
    if (b.isEmpty()) {
        return;
    }
    const CataloguePaths paths = catalogue_.Paths();
    const std::array<CompareOperand, 2> operands{CompareOperand{a.toStdString(), AbsolutePlace(a)},
                                                 CompareOperand{b.toStdString(), AbsolutePlace(b)}};
    busyWalk_.Begin();
    std::array<CompareSide, 2> sides;
    Comparison comparison;
    // The lambda writes sides and comparison by reference, and they are read only after
    // RunInBackground returns. Files are compared only when both sides were read; otherwise
    // comparison stays empty.
    const Outcome ran = RunInBackground([&] {
        sides = ReadCompareSides(paths, operands, busyWalk_.cancelFlag());
        if (sides[0].outcome.ok && sides[1].outcome.ok) {
            comparison = CompareFiles(sides[0].files, sides[1].files);
        }
    });
    const CompareSide& sideA = sides[0];
    const CompareSide& sideB = sides[1];
    busyWalk_.End();
    // Reports the first failure in order: the run itself, then side A, then side B. For example,
    // if A was read but B failed, B's outcome is shown; when all succeed, this picks sideB's ok
    // outcome.
    const Outcome& outcome = !ran.ok ? ran : !sideA.outcome.ok ? sideA.outcome : sideB.outcome;
    if (!outcome.ok) {
        ShowOutcome(context_.prompt, window_, outcome);
        return;
    }
    QStringList lines;
    // - marks files only in A, + files only in B, and ~ files on both sides that differ.
    AddCompared(lines, "-", comparison.onlyInA);
    AddCompared(lines, "+", comparison.onlyInB);
    AddCompared(lines, "~", comparison.different);
    lines += NotFingerprintedLines(sideA.problems);
    lines += NotFingerprintedLines(sideB.problems);
    // The verdict names both sides as ReadCompareSides showed them and counts only files in A
    // alone and changed files; files only in B are listed but not counted.
    const QString verdict =
        QStringLiteral("A: ") + QString::fromStdString(sideA.shown) + QStringLiteral("\nB: ") +
        QString::fromStdString(sideB.shown) + QLatin1Char('\n') +
        QString::fromStdString(
            messages::CompareVerdict(comparison.onlyInA.size(), comparison.different.size()));
    ShowReport(QStringLiteral("Porovnání záznamů"), verdict, lines);
}

} // namespace kartotex
