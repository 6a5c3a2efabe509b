#pragma once
// Bringing a stored record up to date from its medium: a fresh scan of the place with the
// record's own choices, the user's comments and display texts carried over, and what changed.
// Storing the result is a save in place of the record, with the extras the update read.

#include "core/app/Outcome.h"
#include "core/companion/ItemExtras.h"
#include "core/companion/RecordExtras.h"
#include "core/edit/CarryOver.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/medium/MediumReader.h"
#include "core/scan/ScanMoment.h"
#include "core/scan/ScanRun.h"
#include "core/store/Record.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

namespace kartotex {

// The choices the record was scanned with: those the companion database keeps, else those its
// root comment notes; none when neither tells them.
std::optional<ScanOptions> RecordScanChoices(const Record& stored,
                                             const std::optional<RecordExtras>& extras);

struct RecordUpdate {
    Outcome outcome; // not ok: nothing to store (another medium, the place not ready, cancelled)
    bool anotherMedium = false; // refused: the place's volume has another UUID than the record's
    std::string placeUuid;      // the UUID of the place's volume, when refused for it
    Record record;              // the record as it would be stored
    RecordChanges changes;      // rows of `stored` and of `record`
    RecordExtras extras;        // the medium walked and the choices, to store with the record
    ItemExtrasEdits itemEdits;  // the extras of removed and changed files go, of moved ones follow
    std::size_t changedNames = 0;
    std::size_t unreadableFolders = 0;
    std::size_t unreadableArchives = 0;
    std::size_t unreadableTags = 0;
    std::size_t unreadableDetails = 0;
};

// Scans `place` with `choices` into the record named `name`: its root keeps that name and its
// comment, with a line telling the moment of the update; every other row gets the texts the
// user gave the same item in `stored` (CarryOverEdits). When the record's extras name a volume
// UUID and the place's volume has another, nothing is scanned unless `force`; `sources` tell
// where that volume is read from. The scan reads no fingerprints: storing the update keeps those
// of the files that stayed, and the missing ones are read afterwards. With the details choice
// the details are read again and stored with the update.
RecordUpdate UpdateFromMedium(const Record& stored, const std::optional<RecordExtras>& storedExtras,
                              const std::string& name, const std::string& place,
                              ScanOptions choices, const FileTypeTable& fileTypes,
                              const ScanMoment& moment, bool force = false,
                              const std::atomic_bool* cancel = nullptr,
                              const FolderCallback& onFolder = {},
                              const MediumSources& sources = {});

} // namespace kartotex
