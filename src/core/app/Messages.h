#pragma once
// The texts the program tells its user, shared by the window and the command line, so that a
// refusal reads the same wherever it happens.

#include "core/content/FingerprintFiles.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex::messages {

// Start-up and the catalogue files.
inline constexpr const char* kDataFolderFailed =
    "Nelze vytvořit adresář 'Data'... Program nemůže pokračovat";
inline constexpr const char* kDataFilesFailed =
    "Soubory katalogu (data/cdlist.idx, data/cddata.idx) nelze vytvořit. Záznamy nebude možné "
    "uložit.";
inline constexpr const char* kInterruptedSaveFinished =
    "Ukládání záznamu, které se minule nedokončilo, bylo dokončeno.";
inline constexpr const char* kInterruptedSaveDiscarded =
    "Ukládání záznamu, které se minule nedokončilo, bylo zahozeno; katalog zůstal ve stavu před "
    "ním.";
inline constexpr const char* kInterruptedSaveStuck =
    "Zbytky nedokončeného ukládání (data/cdlist.$$$, data/cddata.$$$) nelze odstranit.";
inline constexpr const char* kListUnreadable =
    "Seznam záznamů (data/cdlist.idx) nelze přečíst. Žádný záznam nelze zobrazit ani uložit; "
    "soubor nebyl změněn.";
inline constexpr const char* kListDamaged =
    "Seznam záznamů (data/cdlist.idx) je poškozen. Zobrazeny jsou jen záznamy přečtené před "
    "poškozením; soubor nebyl změněn.";
inline constexpr const char* kRecordDamaged =
    "Data záznamu v souboru data/cddata.idx jsou poškozena. Zobrazena je jen jejich nepoškozená "
    "část; soubor nebyl změněn.";
inline constexpr const char* kFileTypesDamaged =
    "Soubor typů souborů (Asociace.idx) je poškozen. Načteny byly jen jeho nepoškozené řádky.";

// The companion database of the records' extras (the medium, the scan choices).
inline constexpr const char* kCompanionDamaged =
    "Soubor doplňujících údajů záznamů (data/kartotex.db) je poškozen nebo ho vytvořila novější "
    "verze programu. Katalog pracuje dál bez údajů o médiích; oprava katalogu soubor odloží "
    "stranou a založí nový.";
inline constexpr const char* kCompanionReadOnly =
    "Soubor doplňujících údajů záznamů (data/kartotex.db) je jen pro čtení. Údaje o médiích lze "
    "číst, ale nové se do něj neuloží.";
inline constexpr const char* kCompanionLocked =
    "Soubor doplňujících údajů záznamů (data/kartotex.db) drží uzamčený jiný program. Katalog "
    "pracuje dál, údaje o médiích se však nyní neuloží.";
inline constexpr const char* kCompanionUnreadable =
    "Soubor doplňujících údajů záznamů (data/kartotex.db) nelze otevřít. Katalog pracuje dál bez "
    "údajů o médiích.";
inline constexpr const char* kExtrasNotWritten =
    "Katalog byl změněn, ale doplňující údaje záznamu (data/kartotex.db) se nepodařilo zapsat; "
    "záznam může zůstat bez údajů o médiu.";

// Repairing the catalogue.
inline constexpr const char* kOfferRepair =
    "Seznam záznamů (data/cdlist.idx) je poškozen. Zobrazeny jsou jen záznamy přečtené před "
    "poškozením. Oprava ponechá každý čitelný záznam, vypustí to, co nelze přečíst, a původní "
    "soubory uloží jako nové zálohy ve složce data (data/cdlist.idx.1.bak, "
    "data/cddata.idx.1.bak a další čísla). Opravit katalog nyní?";
inline constexpr const char* kRepairNothingToDo = "Katalog je v pořádku, není co opravovat.";
inline constexpr const char* kRepairCannotRead =
    "Soubory katalogu (data/cdlist.idx, data/cddata.idx) nelze přečíst, katalog nelze opravit. "
    "Soubory nebyly změněny.";
inline constexpr const char* kRepairFailed =
    "Opravený katalog se nepodařilo zapsat (data/cdlist.idx, data/cddata.idx). Soubory nebyly "
    "změněny.";
inline constexpr const char* kRepairListPending =
    "Oprava nebyla dokončena: soubor dat (data/cddata.idx) už byl nahrazen, seznam záznamů "
    "(data/cdlist.idx) zatím ne. Opravu dokončí příští spuštění programu.";
inline constexpr const char* kRepairNotConfirmed =
    "Systém nepotvrdil, že jsou opravené soubory bezpečně na disku.";
inline constexpr const char* kCompanionNotSetAside =
    "Soubor doplňujících údajů záznamů (data/kartotex.db) se nepodařilo odložit stranou.";

// Storing and saving a record.
inline constexpr const char* kNameInUse = "CD tohoto jména již existuje..";
inline constexpr const char* kNameInUseAskAgain =
    "CD Vámi zadaného jména již existuje. Vložte prosím nové jméno";
inline constexpr const char* kNameHasLineBreak = "Jméno záznamu nesmí obsahovat konec řádku.";
inline constexpr const char* kNameNotStorable =
    "Jméno záznamu obsahuje znaky, které katalog neumí uložit (uložit lze jen znaky kódování "
    "Windows-1250). Zvolte prosím jiné jméno.";
inline constexpr const char* kCatalogueDamaged =
    "Katalog (data/cdlist.idx, data/cddata.idx) je poškozen, záznam do něj nelze uložit. Soubory "
    "nebyly změněny.";
inline constexpr const char* kNotStored =
    "Záznam tohoto jména v seznamu záznamů (data/cdlist.idx) není. Záznam nebyl uložen.";
inline constexpr const char* kWriteFailed =
    "Záznam se nepodařilo zapsat do katalogu (data/cdlist.idx, data/cddata.idx). Soubory nebyly "
    "změněny.";
inline constexpr const char* kCatalogueBusy =
    "Katalog právě zapisuje jiný běh programu. Zkuste to prosím znovu za chvíli.";
inline constexpr const char* kListReplacementPending =
    "Záznam nebyl uložen celý: soubor dat (data/cddata.idx) už byl nahrazen, seznam záznamů "
    "(data/cdlist.idx) zatím ne. Ukládání dokončí příští spuštění programu.";
inline constexpr const char* kSaveNotConfirmed =
    "Záznam byl zapsán, ale systém nepotvrdil, že je bezpečně na disku. Při výpadku napájení se "
    "může ztratit.";
inline constexpr const char* kAutoSaveFailed =
    "Chyba při automatickém ukládání. Prosím uložte záznam ručně...";

// Deleting a stored record and giving it a new name.
inline constexpr const char* kRenameSameName = "Nový záznam se shoduje se starým...";
inline constexpr const char* kRenameNameInUse = "Záznam takovéhoto jména již existuje...";
inline constexpr const char* kNameEmpty = "Jméno záznamu nesmí být prázdné.";
inline constexpr const char* kChangeCatalogueDamaged =
    "Seznam záznamů (data/cdlist.idx) nelze přečíst, je poškozen nebo nesouhlasí se souborem dat "
    "(data/cddata.idx). Záznam proto nelze smazat ani přejmenovat; soubory nebyly změněny.";
inline constexpr const char* kDeleteFailed =
    "Záznam se nepodařilo smazat z katalogu (data/cdlist.idx, data/cddata.idx). Soubory nebyly "
    "změněny.";
inline constexpr const char* kRenameFailed =
    "Nové jméno se nepodařilo zapsat do seznamu záznamů (data/cdlist.idx). Soubor nebyl změněn.";
inline constexpr const char* kChangePending =
    "Změna katalogu nebyla dokončena: seznam záznamů (data/cdlist.idx) zatím nebyl nahrazen. "
    "Program ho už čte v novém znění a příští spuštění změnu dokončí.";
inline constexpr const char* kChangeNotConfirmed =
    "Změna katalogu byla zapsána, ale systém nepotvrdil, že je bezpečně na disku. Při výpadku "
    "napájení se může ztratit.";

// Scanning.
inline constexpr const char* kPlaceNotReady = "Zařízení není připraveno...";
inline constexpr const char* kNoFilterEntries = "Vyberte schéma přípon..";

// Work that ended on an exception instead of its result.
inline constexpr const char* kOutOfMemory =
    "Na tuto práci nestačí paměť počítače. Práce byla přerušena a nic z ní nebylo uloženo.";
inline constexpr const char* kWorkFailed =
    "Práci přerušila neočekávaná chyba programu. Nic z ní nebylo uloženo.";

// The command line.
inline constexpr const char* kOutputFailed =
    "Výstup se nepodařilo celý zapsat (například je plný disk).";

// Status bar texts.
inline constexpr const char* kStatusSaved = "Záznam uložen...";
inline constexpr const char* kStatusLoaded = "Záznam načten...";
inline constexpr const char* kStatusPlaceNotReady = "Zařízení není připraveno. Scan přerušen...";
inline constexpr const char* kStatusScanCancelled = "Scan přerušen...";
inline constexpr const char* kStatusScanCompleted = "Scan dokončen...";
inline constexpr const char* kPruning = "Odstraňují prázdné složky...";

// The status after a scan, with what the scan could not keep as it found it and how many files
// it could not read for their fingerprints.
std::string ScanCompleted(std::size_t changedNames, std::size_t unreadableFolders,
                          std::size_t unreadableArchives, std::size_t unreadableTags,
                          std::size_t unreadableDetails, std::size_t unfingerprinted);
// The same notes alone, for the command line; none when the scan kept everything.
std::vector<std::string> ScanNotes(std::size_t changedNames, std::size_t unreadableFolders,
                                   std::size_t unreadableArchives, std::size_t unreadableTags,
                                   std::size_t unreadableDetails);

// An item inside an archive, read as a folder by the scan, is neither opened nor sent: the
// archive was never unpacked. `itemPath` and `archivePath` are paths on the medium.
inline constexpr const char* kInsideArchiveTitle = "Položka v archivu";
std::string ItemInsideArchive(std::string_view itemPath, std::string_view archivePath, bool toOpen);

// Fingerprints of files' contents.
inline constexpr const char* kFingerprintsNotKept =
    "Otisky obsahu souborů nelze uložit do databáze katalogu.";
inline constexpr const char* kFingerprintsCancelled =
    "Čtení otisků bylo přerušeno; přečtené otisky zůstaly uloženy.";
// A file that was not read for its fingerprint, and why.
std::string FileNotFingerprinted(std::string_view path, FileReadState state);
// "1,2 GB z 3,4 GB (85 MB/s), zbývá 0:20", for the progress of a reading.
std::string FingerprintProgressText(const FingerprintProgress& progress);
// What a reading did: files read, already known, not read.
std::string FingerprintSummary(std::size_t taken, std::size_t alreadyKnown, std::size_t problems,
                               std::uint64_t bytesRead);

// Duplicates by content: the files that have no fingerprint and were left out.
std::string FilesWithoutFingerprint(std::size_t count);

// Comparing two records or folders.
std::string NeitherRecordNorFolder(std::string_view name);
inline constexpr const char* kByContent = "otisk";
inline constexpr const char* kByNameAndSize = "jméno a velikost";
// The last line of a comparison of A with B.
std::string CompareVerdict(std::size_t onlyInA, std::size_t different);

// Checking a medium against its record.
inline constexpr const char* kContentChanged = "obsah se změnil";
inline constexpr const char* kVerifyChanged = "jiná velikost nebo datum";
inline constexpr const char* kVerifyMissing = "chybí";
inline constexpr const char* kVerifyAdded = "nový";
inline constexpr const char* kVerifyMoved = "přesunut";
// A record none of whose files has a fingerprint: its medium cannot be checked.
std::string NothingToVerify(std::string_view name);
// The last line of a check of a medium; `unverified` files stayed but have no fingerprint.
std::string VerifyVerdict(std::size_t verified, std::size_t unverified, bool differs);

// Updating a record from its medium.
inline constexpr const char* kUpdateNeedsChoices =
    "Komentář kořene záznamu neuvádí, jak byl záznam naskenován. Zadejte filtr (--filter) "
    "a další volby scanu.";
// An update from a volume whose UUID is not the record's, and how to make it all the same.
std::string UpdateFromAnotherMedium(std::string_view placeUuid, std::string_view recordUuid);
// The window's question before it updates from such a volume all the same.
std::string UpdateFromAnotherMediumQuestion(std::string_view placeUuid,
                                            std::string_view recordUuid);
inline constexpr const char* kUpdateForceHint = "Aktualizaci z jiného média provede volba --force.";
// The line the update adds to the root's comment: "Aktualizováno 13.12.2026, v 22:10:05".
std::string UpdatedAt(std::string_view date, std::string_view time);
// "Přidáno: 3, odebráno: 1, změněno: 2, přesunuto: 0".
std::string UpdateCounts(std::size_t added, std::size_t removed, std::size_t changed,
                         std::size_t moved);

// The check of the catalogue files: one line a file or record, "<what>: <state>[, <detail>]".
inline constexpr const char* kCheckListFile = "Seznam záznamů (data/cdlist.idx)";
inline constexpr const char* kCheckDataFile = "Datový soubor (data/cddata.idx)";
inline constexpr const char* kCheckRecord = "Záznam";
inline constexpr const char* kCheckSchemes = "Soubor filtrů (schemes.idx)";
inline constexpr const char* kCheckFileTypes = "Soubor typů souborů (Asociace.idx)";
inline constexpr const char* kCheckCompanion = "Doplňující údaje záznamů (data/kartotex.db)";
inline constexpr const char* kCheckSound = "v pořádku";
inline constexpr const char* kCheckMissing = "chybí";
inline constexpr const char* kCheckUnreadable = "nelze přečíst";
inline constexpr const char* kCheckDamaged = "poškozen";
inline constexpr const char* kCheckDamagedFromLine = "poškozen od řádku";
inline constexpr const char* kCheckReadOnly = "jen pro čtení";
inline constexpr const char* kCheckLocked = "uzamčen jiným programem";
inline constexpr const char* kCheckCompanionStray = "nesouhlasí se seznamem záznamů";
inline constexpr const char* kCheckExtrasOwned = "záznamů s údaji:";
inline constexpr const char* kCheckExtrasOrphaned = "údajů bez záznamu:";
inline constexpr const char* kCheckExtrasPending = "nedokončených změn:";
inline constexpr const char* kCheckRecordsRead = "přečteno záznamů:";
inline constexpr const char* kCheckItemsRead = "přečteno položek:";
inline constexpr const char* kCheckItemsListed = "v seznamu:";
inline constexpr const char* kCheckTypesRead = "přečteno typů:";
inline constexpr const char* kCheckBlocksApart = "bloky záznamů neleží těsně za sebou";
inline constexpr const char* kCheckBlocksOutside = "bloků mimo soubor:";
inline constexpr const char* kCheckBlockOutside = "blok leží mimo datový soubor";
inline constexpr const char* kCheckUnlistedRecord = "Záznam mimo seznam";
inline constexpr const char* kCheckUnlistedFound = "nalezen v datovém souboru";
inline constexpr const char* kCheckUnusedBytes = "nevyužitých bajtů za posledním záznamem:";
inline constexpr const char* kCheckSearchIndex = "Rejstřík hledání (data/kartotex-index.db)";
inline constexpr const char* kCheckIndexStale = "zastaralý, před hledáním se doplní";
inline constexpr const char* kCheckIndexCatalogueDamaged = "nepoužit, dokud se katalog neopraví";
inline constexpr const char* kCheckAllSound = "Katalog je v pořádku.";
inline constexpr const char* kCheckSomeDamaged = "Katalog je poškozen.";

// The search index (`kartotex index`).
inline constexpr const char* kIndexState = "Rejstřík hledání";
inline constexpr const char* kIndexCurrent = "aktuální";
inline constexpr const char* kIndexRecords = "Záznamů";
inline constexpr const char* kIndexItems = "Položek";
inline constexpr const char* kIndexSize = "Velikost";
inline constexpr const char* kIndexDataSize = "datový soubor";
inline constexpr const char* kIndexWasCurrent = "Rejstřík hledání už byl aktuální.";
inline constexpr const char* kIndexUpdated = "Rejstřík hledání byl doplněn.";
inline constexpr const char* kIndexRebuilt = "Rejstřík hledání byl vytvořen znovu.";
inline constexpr const char* kIndexCancelled = "Doplnění rejstříku hledání bylo zrušeno.";
inline constexpr const char* kIndexNotWritten =
    "Rejstřík hledání nelze zapsat; hledá se v datovém souboru.";
inline constexpr const char* kIndexDeleted =
    "Poškozený rejstřík hledání (data/kartotex-index.db) byl smazán; před příštím hledáním se "
    "vytvoří znovu.";

// Finding items.
inline constexpr const char* kFindTreeOnly =
    "Funkce vyhledávání funguje pouze ve strukturovaném zobrazení (strom)";
inline constexpr const char* kFindWarningTitle = "Upozornění";
inline constexpr const char* kFindInRecordDone = "Hledání dokončeno";
inline constexpr const char* kFindInRecordTitle = "Vyhledat";
inline constexpr const char* kFindAllDone = "Hledání dokončeno...";
inline constexpr const char* kFindAllTitle = "Hledání";
inline constexpr const char* kFindAllProgress = "Hledám ve všech záznamech...";
// The results list's state after a search stopped by the user, and the number of hits after it.
inline constexpr const char* kFindAllCancelled = "Hledání zrušeno.";
inline constexpr const char* kFindAllHitCount = "  Nalezeno: ";
inline constexpr const char* kFindDataUnreadable =
    "Soubor dat (data/cddata.idx) nelze přečíst; hledání nebylo dokončeno.";
// The message of a hit of the all-records search.
std::string FoundInRecord(std::string_view name);

// The medium a record was scanned from, as `info` and the record's properties show it.
inline constexpr const char* kMediumRecord = "Záznam";
inline constexpr const char* kMediumLabel = "Jmenovka";
inline constexpr const char* kMediumUuid = "UUID";
inline constexpr const char* kMediumFileSystem = "Souborový systém";
inline constexpr const char* kMediumDevice = "Zařízení";
inline constexpr const char* kMediumMountPoint = "Přípojný bod";
inline constexpr const char* kMediumTotal = "Celkem";
inline constexpr const char* kMediumFree = "Volné";
inline constexpr const char* kMediumScanned = "Naskenováno";
inline constexpr const char* kNoMediumDetails =
    "O médiu tohoto záznamu nejsou uloženy žádné údaje.";

// What a repair did with the records.
struct RepairTally {
    std::size_t whole = 0;     // kept as they were
    std::size_t partial = 0;   // kept without the items that could not be read or placed
    std::size_t itemsLost = 0; // the items those and the dropped records lost
    std::size_t dropped = 0;   // of which nothing could be kept
    std::size_t relisted = 0;  // found outside the listed blocks and listed again
};
// The repair's report; `backups` are the names of the backups it made ("data/cdlist.idx.1.bak").
std::string RepairDone(const RepairTally& tally, const std::vector<std::string>& backups);
// The repair set the companion database aside as `backup` ("data/kartotex.db.1.bak") and
// started a new one, which `failed` to be made.
std::string CompanionSetAside(const std::string& backup, bool failed);
std::string RecordNotFound(std::string_view name);
// A folder `du` was asked for that the record does not hold.
std::string FolderNotInRecord(std::string_view path);

// The statistics of space, in the window, its CSV and the command line.
inline constexpr const char* kStatsFiles = "Souborů";
inline constexpr const char* kStatsFolders = "Složek";
inline constexpr const char* kStatsBytes = "Celkem";
inline constexpr const char* kStatsByGroup = "Podle typu";
inline constexpr const char* kStatsLargestFolders = "Největší složky";
inline constexpr const char* kStatsLargestFiles = "Největší soubory";
inline constexpr const char* kStatsOldest = "Nejstarší změna";
inline constexpr const char* kStatsNewest = "Nejnovější změna";
inline constexpr const char* kStatsRecords = "Záznamy podle velikosti";
inline constexpr const char* kStatsMedia = "Média podle volného místa";
inline constexpr const char* kStatsFreeOf = "volno z";

// An export file that cannot be created or opened for writing.
std::string ExportFileFailed(std::string_view path);
// An export refused because its file is one the program keeps (the catalogue, the filters, the
// file types, the settings), or no regular file at all (a pipe, a device, a socket).
std::string ExportOntoKeptFile(std::string_view path);
std::string ExportIntoSpecialFile(std::string_view path);
std::string FilterNotFound(std::string_view name);
// A failure of schemes.idx, by the number of the error: as the new-record dialog and the command
// line spell it ("progrmu"), and as the wizard spells it ("programu").
std::string SchemesError(int errorNumber);
std::string WizardSchemesError(int errorNumber);

} // namespace kartotex::messages
