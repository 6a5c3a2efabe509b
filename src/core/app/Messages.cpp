/*
 * Builds the Czech texts the program shows by filling counts, sizes, paths and names into fixed
 * sentences. The fixed texts themselves are constants in the header. Each function stands alone,
 * keeps no state and returns a new string. Most paths and record names pass through PrintedForm
 * before they enter a sentence, sizes go through FormatSize and counts through std::to_string.
 * ScanCompleted reuses ScanNotes, and the two medium-mismatch texts share one private first
 * sentence, so the window and the command line word them the same.
 */
#include "core/app/Messages.h"

#include "core/base/EscapedText.h"
#include "core/browse/FormatSize.h"

#include <chrono>

namespace kartotex::messages {

// Notes come out in a fixed order (names, folders, archives, tags, details), one for each nonzero
// count. A zero count adds nothing, so all zeros give an empty vector. Example: (2, 0, 1, 0, 0)
// gives two notes, the names one ending in ": 2" and the archives one ending in ": 1".
std::vector<std::string> ScanNotes(std::size_t changedNames, std::size_t unreadableFolders,
                                   std::size_t unreadableArchives, std::size_t unreadableTags,
                                   std::size_t unreadableDetails) {
    std::vector<std::string> notes;
    if (changedNames > 0) {
        notes.push_back("Jména se znaky mimo kódování Windows-1250, uložená s \"?\": " +
                        std::to_string(changedNames));
    }
    if (unreadableFolders > 0) {
        notes.push_back("Složky, jejichž obsah nelze přečíst: " +
                        std::to_string(unreadableFolders));
    }
    if (unreadableArchives > 0) {
        notes.push_back("Archivy, jejichž obsah nelze přečíst celý: " +
                        std::to_string(unreadableArchives));
    }
    if (unreadableTags > 0) {
        notes.push_back("Zvukové soubory, jejichž značky nelze přečíst: " +
                        std::to_string(unreadableTags));
    }
    if (unreadableDetails > 0) {
        notes.push_back("Fotografie, videa a zvuky, jejichž údaje nelze přečíst: " +
                        std::to_string(unreadableDetails));
    }
    return notes;
}

// Starts from the generic "cannot be read" prefix and replaces it only for the four states that
// have their own wording. Read, Unreadable and Cancelled keep the generic prefix.
std::string FileNotFingerprinted(std::string_view path, FileReadState state) {
    const char* why = "Soubor nelze přečíst: ";
    switch (state) {
    case FileReadState::Missing:
        why = "Soubor chybí: ";
        break;
    case FileReadState::NotRegular:
        why = "Nejde o obyčejný soubor, nečte se: ";
        break;
    case FileReadState::ChangedWhileRead:
        why = "Soubor se během čtení změnil, jeho otisk se neukládá: ";
        break;
    case FileReadState::ChangedSinceListed:
        why = "Soubor se od uložení záznamu změnil, jeho otisk se nepočítá: ";
        break;
    case FileReadState::Read:
    case FileReadState::Unreadable:
    case FileReadState::Cancelled:
        break;
    }
    return why + PrintedForm(path);
}

// The result always starts with "done z total". Speed and time left are added only after half a
// second of reading with some bytes done, which also keeps `speed` above zero for the division
// below.
std::string FingerprintProgressText(const FingerprintProgress& progress) {
    using Seconds = std::chrono::duration<double>;
    const double seconds = std::chrono::duration_cast<Seconds>(progress.elapsed).count();
    std::string text = FormatSize(progress.bytesDone) + " z " + FormatSize(progress.bytesTotal);
    if (seconds < 0.5 || progress.bytesDone == 0) {
        return text;
    }
    const double speed = static_cast<double>(progress.bytesDone) / seconds;
    // Clamped at zero, so a read that went past the expected total (bytesDone > bytesTotal) cannot
    // wrap the unsigned subtraction.
    const std::uint64_t left =
        progress.bytesTotal > progress.bytesDone ? progress.bytesTotal - progress.bytesDone : 0;
    // Example: 200 000 000 bytes in 2 s gives a speed of 100 000 000 bytes/s. With 12 500 000 000
    // bytes left, secondsLeft is 125, shown as "2:05". The cast truncates toward zero.
    const auto secondsLeft = static_cast<std::uint64_t>(static_cast<double>(left) / speed);
    // Seconds are padded to two digits by hand. Minutes have no cap, so 3 700 s shows as "61:40".
    const std::string sec = std::to_string(secondsLeft % 60);
    text += " (" + FormatSize(static_cast<std::uint64_t>(speed)) + "/s), zbývá " +
            std::to_string(secondsLeft / 60) + ":" + (sec.size() < 2 ? "0" : "") + sec;
    return text;
}

std::string FingerprintSummary(std::size_t taken, std::size_t alreadyKnown, std::size_t problems,
                               std::uint64_t bytesRead) {
    return "Otisky spočítány: " + std::to_string(taken) + " souborů (" + FormatSize(bytesRead) +
           "), již známé: " + std::to_string(alreadyKnown) +
           ", nepřečtené: " + std::to_string(problems) + ".";
}

std::string FilesWithoutFingerprint(std::size_t count) {
    return "Souborů bez otisku obsahu (nezahrnuty): " + std::to_string(count);
}

std::string NeitherRecordNorFolder(std::string_view name) {
    return "'" + PrintedForm(name) + "' není uložený záznam ani složka, kterou lze přečíst.";
}

// Only both counts at zero give the positive verdict. Any missing or different file gives the
// negative one with both counts, even when one of them is 0.
std::string CompareVerdict(std::size_t onlyInA, std::size_t different) {
    if (onlyInA == 0 && different == 0) {
        return "Každý soubor z A je i v B.";
    }
    return "Ne každý soubor z A je v B: chybí " + std::to_string(onlyInA) + ", jiný obsah má " +
           std::to_string(different) + ".";
}

std::string NothingToVerify(std::string_view name) {
    return "Záznam '" + PrintedForm(name) +
           "' nemá uložené otisky obsahu souborů, jeho médium nelze ověřit. Nejprve spočítejte "
           "otisky.";
}

// The first sentence depends only on `differs`. The verified count is always appended, and the
// unverified count only when it is nonzero.
std::string VerifyVerdict(std::size_t verified, std::size_t unverified, bool differs) {
    std::string verdict =
        std::string(differs ? "Médium se od záznamu liší." : "Médium odpovídá záznamu.") +
        " Ověřených otisků: " + std::to_string(verified) + ".";
    if (unverified > 0) {
        verdict += " Neověřeno (bez otisku): " + std::to_string(unverified) + ".";
    }
    return verdict;
}

// Each ScanNotes note is appended after a space with its own closing period, since the notes carry
// none. The count of files without a fingerprint comes last; it is not one of the ScanNotes notes.
std::string ScanCompleted(std::size_t changedNames, std::size_t unreadableFolders,
                          std::size_t unreadableArchives, std::size_t unreadableTags,
                          std::size_t unreadableDetails, std::size_t unfingerprinted) {
    std::string status = kStatusScanCompleted;
    for (const std::string& note : ScanNotes(changedNames, unreadableFolders, unreadableArchives,
                                             unreadableTags, unreadableDetails)) {
        status += " " + note + ".";
    }
    if (unfingerprinted > 0) {
        status +=
            " Soubory, jejichž otisk obsahu nelze spočítat: " + std::to_string(unfingerprinted) +
            ".";
    }
    return status;
}

// `toOpen` only picks the verb (open or send); the rest of the text is the same for both.
std::string ItemInsideArchive(std::string_view itemPath, std::string_view archivePath,
                              bool toOpen) {
    return "Položka „" + PrintedForm(itemPath) + "“ leží uvnitř archivu „" +
           PrintedForm(archivePath) + "“.\n\nPoložku archivu nelze " +
           (toOpen ? "otevřít" : "odeslat") +
           ", archiv se při scanu nerozbaluje. Otevřete nebo odešlete archiv sám.";
}

namespace {

// The first sentence shared by both medium-mismatch texts. The callers add either the statement
// that nothing changed or the question.
std::string NotTheRecordsMedium(std::string_view placeUuid, std::string_view recordUuid) {
    return "Médium v zadané cestě (UUID " + PrintedForm(placeUuid) +
           ") není médiem záznamu (UUID " + PrintedForm(recordUuid) + ").";
}

} // namespace

std::string UpdateFromAnotherMedium(std::string_view placeUuid, std::string_view recordUuid) {
    return NotTheRecordsMedium(placeUuid, recordUuid) + " Záznam nebyl změněn.";
}

std::string UpdateFromAnotherMediumQuestion(std::string_view placeUuid,
                                            std::string_view recordUuid) {
    return NotTheRecordsMedium(placeUuid, recordUuid) + " Aktualizovat záznam přesto?";
}

// Date and time are inserted as given; their format is up to the caller.
std::string UpdatedAt(std::string_view date, std::string_view time) {
    return "Aktualizováno " + std::string(date) + ", v " + std::string(time);
}

std::string UpdateCounts(std::size_t added, std::size_t removed, std::size_t changed,
                         std::size_t moved) {
    return "Přidáno: " + std::to_string(added) + ", odebráno: " + std::to_string(removed) +
           ", změněno: " + std::to_string(changed) + ", přesunuto: " + std::to_string(moved);
}

// The whole, dropped and lost-item counts always appear; partial and relisted appear only when
// nonzero. A backup sentence is added only for exactly one or two backups; an empty list or more
// than two add none. Example: whole 5, dropped 1, itemsLost 3 and the one backup
// "data/cdlist.idx.1.bak" give "Katalog byl opraven. Celých záznamů: 5, vypuštěných záznamů: 1,
// ztracených položek: 3. Původní soubor je uložen jako data/cdlist.idx.1.bak."
std::string RepairDone(const RepairTally& tally, const std::vector<std::string>& backups) {
    std::string text = "Katalog byl opraven. Celých záznamů: " + std::to_string(tally.whole);
    if (tally.partial > 0) {
        text += ", záznamů bez části položek: " + std::to_string(tally.partial);
    }
    text += ", vypuštěných záznamů: " + std::to_string(tally.dropped) +
            ", ztracených položek: " + std::to_string(tally.itemsLost);
    if (tally.relisted > 0) {
        text += ", záznamů znovu zařazených do seznamu: " + std::to_string(tally.relisted);
    }
    text += '.';
    if (backups.size() == 1) {
        text += " Původní soubor je uložen jako " + backups.front() + '.';
    } else if (backups.size() == 2) {
        text += " Původní soubory jsou uloženy jako " + backups[0] + " a " + backups[1] + '.';
    }
    return text;
}

// `failed` only chooses the ending: either that a new file could not be created, or that one was.
std::string CompanionSetAside(const std::string& backup, bool failed) {
    return "Soubor doplňujících údajů záznamů byl odložen jako " + backup +
           (failed ? "; nový se nepodařilo založit." : " a založen nový.");
}

std::string FoundInRecord(std::string_view name) {
    return "Vámi hledaný text byl nalezen v záznamu '" + PrintedForm(name) + "'...";
}

std::string RecordNotFound(std::string_view name) {
    return "Záznam '" + PrintedForm(name) + "' neexistuje.";
}

std::string FolderNotInRecord(std::string_view path) {
    return "Složka '" + PrintedForm(path) + "' v záznamu není.";
}

std::string ExportFileFailed(std::string_view path) {
    return "Soubor '" + PrintedForm(path) + "' nelze vytvořit pro zápis.";
}

std::string ExportOntoKeptFile(std::string_view path) {
    return "Do souboru '" + PrintedForm(path) +
           "' nelze exportovat: program v něm uchovává svá data (katalog, filtry, typy souborů "
           "nebo nastavení).";
}

std::string ExportIntoSpecialFile(std::string_view path) {
    return "Do '" + PrintedForm(path) + "' nelze exportovat: není to obyčejný soubor.";
}

std::string FilterNotFound(std::string_view name) {
    return "Filtr '" + PrintedForm(name) + "' v souboru schemes.idx neexistuje.";
}

std::string SchemesError(int errorNumber) {
    return "Chyba progrmu... ( " + std::to_string(errorNumber) + ")";
}

std::string WizardSchemesError(int errorNumber) {
    return "Chyba programu... ( " + std::to_string(errorNumber) + ")";
}

} // namespace kartotex::messages
