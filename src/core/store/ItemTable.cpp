/*
 * Holds the items of stored records as rows whose texts sit in one shared text store, so that
 * neighbouring rows repeating a comment, parent key, date, location or tag point at the same
 * bytes. Items come in as UTF-8 (Append), as CP1250 texts (AppendStored) or as texts flagged equal
 * to the previous row's (AppendDecoded); all three go through AppendTexts. AppendTexts also keeps
 * the live-item count, the running data length and the key and location indexes. The setters and
 * BlankRow keep those totals and indexes in step, and they zero the row's stored length so that
 * AnchorToBlock works it out again when it lays the live rows end to end.
 */
#include "core/store/ItemTable.h"

#include "core/base/Cp1250.h"
#include "core/base/TextRules.h"

#include <algorithm>

namespace kartotex {
namespace {

// Also the "no number" answer of NumberOfKey: it is the largest size_t, so it never equals a row
// index and never passes the size checks in FindItemRow.
constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
constexpr std::uint32_t kNoRow32 = static_cast<std::uint32_t>(-1);

// The number of a key of the form "x N" (no leading zeros), or kNoRow.
std::size_t NumberOfKey(std::string_view key) {
    // Rejects keys shorter than "x N", keys of another prefix, and leading zeros: "x 012" gives
    // kNoRow, while "x 0" alone gives 0.
    if (key.size() < 3 || key[0] != 'x' || key[1] != ' ' || (key[2] == '0' && key.size() > 3)) {
        return kNoRow;
    }
    std::size_t number = 0;
    for (std::size_t i = 2; i < key.size(); ++i) {
        // Checking before the multiply keeps number * 10 + 9 below kNoRow, so a long digit run
        // returns kNoRow instead of wrapping.
        if (key[i] < '0' || key[i] > '9' || number > kNoRow / 20) {
            return kNoRow;
        }
        number = number * 10 + static_cast<std::size_t>(key[i] - '0');
    }
    return number;
}

// Whether the key number of `row` may go into the index by number: keys a little ahead of their
// rows (a record saved after deletions) do, numbers far beyond any row (damage) do not.
bool NumberIndexed(std::size_t number, std::size_t row) {
    // The number must fit the 32-bit index and may run at most eight times the row plus 65536
    // ahead; for example, row 10 with number 100 is indexed, while row 0 with number 70000 goes to
    // the map instead.
    return number < kNoRow32 && number <= 8 * row + (std::size_t{1} << 16);
}

constexpr std::size_t Field(TextField field) {
    return static_cast<std::size_t>(field);
}

} // namespace

void ItemTable::Reserve(std::size_t rows) {
    rows_.reserve(rows);
}

std::size_t ItemTable::Append(const CdItem& item) {
    TextsIn texts;
    texts[Field(TextField::Comment)].utf8 = item.comment;
    texts[Field(TextField::ActualName)].utf8 = item.actualName;
    texts[Field(TextField::Location)].utf8 = item.location;
    texts[Field(TextField::Key)].utf8 = item.key;
    texts[Field(TextField::Relationship)].utf8 = item.relationship;
    texts[Field(TextField::ParentKey)].utf8 = item.parentKey;
    texts[Field(TextField::DisplayText)].utf8 = item.displayText;
    texts[Field(TextField::Created)].utf8 = item.created;
    texts[Field(TextField::Modified)].utf8 = item.modified;
    texts[Field(TextField::Accessed)].utf8 = item.accessed;
    texts[Field(TextField::Album)].utf8 = item.mp3.Album;
    texts[Field(TextField::Artist)].utf8 = item.mp3.Artist;
    texts[Field(TextField::Mp3Comment)].utf8 = item.mp3.Comment;
    texts[Field(TextField::Genre)].utf8 = item.mp3.Genre;
    texts[Field(TextField::Title)].utf8 = item.mp3.Title;
    texts[Field(TextField::Year)].utf8 = item.mp3.Year;
    // The data length counts texts as stored in CP1250, so UTF-8 input is measured by its encoded
    // length.
    std::size_t storedTextBytes = 0;
    for (const TextIn& text : texts) {
        storedTextBytes += Cp1250Length(text.utf8);
    }
    const std::size_t row = AppendTexts(texts, storedTextBytes, item.isFile, item.size);
    SetImages(row, item.image, item.selectedImage);
    return row;
}

std::size_t ItemTable::AppendStored(const StoredItem& item) {
    std::array<std::string, kTextFieldCount> decoded;
    TextsIn texts;
    std::size_t storedTextBytes = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        decoded[i] = DecodeCp1250(item.texts[i]);
        texts[i].utf8 = decoded[i];
        // The raw CP1250 sizes are the stored lengths themselves, so no re-encoding is needed to
        // count them.
        storedTextBytes += item.texts[i].size();
    }
    return AppendTexts(texts, storedTextBytes, item.isFile, item.size);
}

std::size_t ItemTable::AppendDecoded(const DecodedItem& item) {
    TextsIn texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A sameAsPrevious bit is honoured only when a previous row exists; on the first row every
        // text is taken as given.
        texts[i] = {item.texts[i], !rows_.empty() && (item.sameAsPrevious >> i & 1) != 0};
    }
    return AppendTexts(texts, item.storedTextBytes, item.isFile, item.size);
}

std::size_t ItemTable::AppendTexts(const TextsIn& texts, std::size_t storedTextBytes, bool isFile,
                                   std::uint64_t size) {
    const std::size_t row = rows_.size();
    const auto text = [&texts](TextField field) { return texts[Field(field)]; };
    // Neighbouring rows often share a text (a comment, a parent key, a date): they share its
    // bytes too.
    const Row before = row > 0 ? rows_[row - 1] : Row();
    Row stored;
    stored.key = Store(text(TextField::Key), {});
    stored.actualName = Store(text(TextField::ActualName), {});
    // The display text is compared with this row's own actual name, so when the two are equal they
    // share one copy.
    stored.displayText = Store(text(TextField::DisplayText), stored.actualName);
    stored.comment = Store(text(TextField::Comment), before.comment);
    stored.parentKey = Store(text(TextField::ParentKey), before.parentKey);
    stored.relationship = Store(text(TextField::Relationship), before.relationship);
    stored.created = Store(text(TextField::Created), before.created);
    stored.accessed = Store(text(TextField::Accessed), before.accessed);
    stored.modified = Store(text(TextField::Modified), before.modified);
    // A location flagged as the previous one reuses its id without any lookup.
    stored.location = text(TextField::Location).sameAsPrevious
                          ? before.location
                          : LocationOf(text(TextField::Location).utf8);
    lastLocation_ = stored.location;
    stored.size = size;
    stored.isFile = isFile;

    constexpr std::array kMp3Fields = {TextField::Title,      TextField::Artist, TextField::Album,
                                       TextField::Mp3Comment, TextField::Year,   TextField::Genre};
    const Mp3Refs beforeMp3 = before.mp3 != kNoMp3 ? mp3_[before.mp3] : Mp3Refs();
    bool hasMp3 = false;
    for (std::size_t i = 0; i < kMp3Fields.size(); ++i) {
        const TextIn tag = text(kMp3Fields[i]);
        // A row gets an MP3 entry only if some tag is non-empty, counting a same-as-previous tag
        // by the previous row's value; rows without tags add nothing to mp3_.
        hasMp3 = hasMp3 || (tag.sameAsPrevious ? !beforeMp3[i].empty() : !tag.utf8.empty());
    }
    if (hasMp3) {
        const Mp3Refs last = mp3_.empty() ? Mp3Refs() : mp3_[mp3_.size() - 1];
        Mp3Refs refs;
        for (std::size_t i = 0; i < refs.size(); ++i) {
            const TextIn tag = text(kMp3Fields[i]);
            // An explicit tag is compared with the last MP3 entry stored, which may belong to an
            // earlier row than the previous one when rows between had no tags.
            refs[i] = Store(tag, tag.sameAsPrevious ? beforeMp3[i] : last[i]);
        }
        stored.mp3 = static_cast<std::uint32_t>(mp3_.size());
        mp3_.push_back(refs);
    }

    const std::string_view key = texts_.Text(stored.key);
    // Only rows with a key count as live items and add to the data length: a fixed 19 bytes plus
    // the size field and the texts' stored bytes.
    if (!key.empty()) {
        ++liveItemCount_;
        dataLength_ += static_cast<std::int64_t>(18 + 1 + SizeFieldLength(size) + storedTextBytes);
    }
    // Called for empty keys too; IndexKey returns at once for them.
    IndexKey(key, row);
    rowsByGroup_[locations_[stored.location].group].push_back(static_cast<std::uint32_t>(row));
    rows_.push_back(stored);
    return row;
}

TextRef ItemTable::Store(TextIn text, TextRef same) {
    if (text.sameAsPrevious) {
        return same;
    }
    if (text.utf8.empty()) {
        return {};
    }
    // Equal text reuses `same`; anything else is appended to the store, so sharing is found only
    // against the one reference offered.
    return texts_.Text(same) == text.utf8 ? same : texts_.Add(text.utf8);
}

std::uint32_t ItemTable::LocationOf(std::string_view utf8) {
    // Rows of one folder come one after another in a scan and a load.
    if (!locations_.empty() && texts_.Text(locations_[lastLocation_].text) == utf8) {
        return lastLocation_;
    }
    if (rows_.empty()) {
        // Decided once, on the first row: when the first location holds a backslash, later
        // locations are grouped ignoring case.
        locationsIgnoreCase_ = utf8.find('\\') != std::string_view::npos;
    }
    if (const std::optional<std::uint32_t> known = FindLocation(utf8)) {
        return *known;
    }
    const auto id = static_cast<std::uint32_t>(locations_.size());
    locationByText_.Add(utf8, id);
    Location location;
    location.text = texts_.Add(utf8);
    location.group = static_cast<std::uint32_t>(rowsByGroup_.size());
    if (locationsIgnoreCase_) {
        // try_emplace keeps the group of the first spelling, so "C:\A" and "c:\a" get two location
        // ids but one group and one row list.
        const auto group = groupByLocationKey_.try_emplace(LowerCase(utf8), location.group).first;
        location.group = group->second;
    }
    if (location.group == rowsByGroup_.size()) {
        rowsByGroup_.emplace_back();
    }
    locations_.push_back(location);
    return id;
}

void ItemTable::IndexKey(std::string_view key, std::size_t row) {
    // Most keys name their own row; only the others need the index.
    const std::size_t number = NumberOfKey(key);
    // A key whose number equals its own row is found by FindItemRow's direct check, so it needs no
    // index entry.
    if (key.empty() || number == row) {
        return;
    }
    if (NumberIndexed(number, row)) {
        if (number >= rowByKeyNumber_.size()) {
            rowByKeyNumber_.resize(number + 1, kNoRow32);
        }
        // When several rows share a key, the earliest row stays indexed, and this matches
        // FindItemRow returning the first row.
        if (rowByKeyNumber_[number] == kNoRow32) {
            rowByKeyNumber_[number] = static_cast<std::uint32_t>(row);
        }
        return;
    }
    if (!rowByOtherKey_.contains(key)) {
        rowByOtherKey_.emplace(key, static_cast<std::uint32_t>(row));
    }
}

void ItemTable::ChangeText(std::size_t row, TextRef Row::*field, std::string_view text) {
    Row& changed = rows_[row];
    // A zero stored length marks the row's bytes as unknown, so AnchorToBlock computes them again
    // with ItemDataLength.
    changed.storedLength = 0;
    if (!changed.key.empty()) {
        // The data length changes by the difference in encoded length, for example by 2 when "ab"
        // becomes "abcd"; blank rows are not counted in it.
        dataLength_ += static_cast<std::int64_t>(Cp1250Length(text)) -
                       static_cast<std::int64_t>(Cp1250Length(texts_.Text(changed.*field)));
    }
    // A changed text is always added afresh and never shared with a neighbour.
    changed.*field = texts_.Add(text);
}

void ItemTable::SetDisplayText(std::size_t row, std::string_view text) {
    ChangeText(row, &Row::displayText, text);
}

void ItemTable::SetComment(std::size_t row, std::string_view text) {
    ChangeText(row, &Row::comment, text);
}

void ItemTable::SetSize(std::size_t row, std::uint64_t size) {
    Row& changed = rows_[row];
    changed.storedLength = 0;
    if (!changed.key.empty()) {
        dataLength_ += static_cast<std::int64_t>(SizeFieldLength(size)) -
                       static_cast<std::int64_t>(SizeFieldLength(changed.size));
    }
    changed.size = size;
}

void ItemTable::SetImages(std::size_t row, std::int16_t image, std::int16_t selectedImage) {
    rows_[row].image = image;
    rows_[row].selectedImage = selectedImage;
}

void ItemTable::Relink(std::size_t row, std::string_view parentKey, std::string_view relationship) {
    ChangeText(row, &Row::parentKey, parentKey);
    ChangeText(row, &Row::relationship, relationship);
}

std::optional<std::size_t> ItemTable::FindItemRow(std::string_view key) const {
    if (key.empty()) {
        return std::nullopt;
    }
    std::size_t first = kNoRow;
    const std::size_t number = NumberOfKey(key);
    // The three sources are the row at the key's own number, the number index and the map of other
    // keys; taking the smallest row gives the first row holding the key.
    if (number < rows_.size() && (*this)[number].key() == key) {
        first = number;
    }
    if (number < rowByKeyNumber_.size() && rowByKeyNumber_[number] != kNoRow32) {
        first = std::min<std::size_t>(first, rowByKeyNumber_[number]);
    }
    if (!rowByOtherKey_.empty()) {
        const auto found = rowByOtherKey_.find(key);
        if (found != rowByOtherKey_.end()) {
            first = std::min<std::size_t>(first, found->second);
        }
    }
    if (first == kNoRow) {
        return std::nullopt;
    }
    return first;
}

const std::vector<std::uint32_t>& ItemTable::RowsAt(std::string_view location) const {
    // An unknown location returns a reference to this static empty list rather than to one of
    // rowsByGroup_.
    static const std::vector<std::uint32_t> kNone;
    if (locationsIgnoreCase_) {
        const auto found = groupByLocationKey_.find(LowerCase(location));
        return found == groupByLocationKey_.end() ? kNone : rowsByGroup_[found->second];
    }
    const std::optional<std::uint32_t> found = FindLocation(location);
    return found ? rowsByGroup_[locations_[*found].group] : kNone;
}

std::optional<std::uint32_t> ItemTable::FindLocation(std::string_view utf8) const {
    return locationByText_.Find(
        utf8, [this](std::uint32_t id) { return texts_.Text(locations_[id].text); });
}

void ItemTable::BlankRow(std::size_t row) {
    const ItemView item = (*this)[row];
    const std::string_view key = item.key();
    if (key.empty()) {
        return;
    }
    // The length is taken before the key and names are cleared, because ItemDataLength reads them.
    dataLength_ -= static_cast<std::int64_t>(ItemDataLength(item));
    rows_[row].storedLength = 0;
    const std::size_t number = NumberOfKey(key);
    // An index entry is removed only if it points at this row, so another row's entry for the same
    // key stays.
    if (number < rowByKeyNumber_.size() && rowByKeyNumber_[number] == row) {
        rowByKeyNumber_[number] = kNoRow32;
    }
    if (!rowByOtherKey_.empty()) {
        const auto found = rowByOtherKey_.find(key);
        if (found != rowByOtherKey_.end() && found->second == row) {
            rowByOtherKey_.erase(found);
        }
    }
    // Only the key, relationship and names are cleared; the other texts, the location and the MP3
    // tags stay with the row.
    Row& blanked = rows_[row];
    blanked.key = {};
    blanked.relationship = {};
    blanked.actualName = {};
    blanked.displayText = {};
    --liveItemCount_;
}

void ItemTable::SetStoredBytes(std::size_t row, StoredBytes bytes) {
    rows_[row].storedOffset = bytes.offset;
    rows_[row].storedLength = bytes.length;
}

void ItemTable::AnchorToBlock(const StoredBlock& block) {
    std::uint64_t offset = 0;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        Row& anchored = rows_[row];
        if (anchored.key.empty()) {
            continue;
        }
        // Live rows are laid out end to end from offset 0, and blank rows take no space: lengths
        // 40, blank, 25 give offsets 0 and 40.
        const std::uint64_t length =
            anchored.storedLength != 0 ? anchored.storedLength : ItemDataLength((*this)[row]);
        anchored.storedOffset = offset;
        // A length beyond 32 bits is stored as 0, so it is treated as unknown and recomputed the
        // next time.
        anchored.storedLength = length <= UINT32_MAX ? static_cast<std::uint32_t>(length) : 0;
        offset += length;
    }
    storedBlock_ = block;
}

void ItemTable::Clear() {
    *this = ItemTable();
}

CdItem ItemView::ToCdItem() const {
    const Mp3Texts tags = mp3();
    CdItem item;
    item.key = key();
    item.actualName = actualName();
    item.location = location();
    item.size = size();
    item.comment = comment();
    item.parentKey = parentKey();
    item.relationship = relationship();
    item.displayText = displayText();
    item.image = image();
    item.selectedImage = selectedImage();
    item.isFile = isFile();
    item.created = created();
    item.accessed = accessed();
    item.modified = modified();
    item.mp3 = {std::string(tags.Title),   std::string(tags.Artist), std::string(tags.Album),
                std::string(tags.Comment), std::string(tags.Year),   std::string(tags.Genre)};
    return item;
}

Mp3Texts ItemView::mp3() const {
    if (row_->mp3 == ItemTable::kNoMp3) {
        return {};
    }
    const ItemTable::Mp3Refs& refs = table_->mp3_[row_->mp3];
    // The references are read in the same order as kMp3Fields in AppendTexts: title, artist,
    // album, comment, year, genre.
    return {Text(refs[0]), Text(refs[1]), Text(refs[2]),
            Text(refs[3]), Text(refs[4]), Text(refs[5])};
}

} // namespace kartotex
