/*
 * Reads a span of the data file in 4 MiB pieces through ForEachPiece, which hands each piece to a
 * callback that may stop the reading. HashOfBytes feeds the pieces into one XXH3 state.
 * ForEachBlockText carries the bytes after the last terminator over into the next piece, so an
 * item split across pieces is still seen whole. Both tell onBytes after each piece, and onBytes
 * can also stop them.
 */
#include "core/searchindex/BlockTexts.h"

#include "core/base/FileBytes.h"
#include "core/searchindex/IndexedText.h"
#include "core/store/CdItemFormat.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <xxhash.h>

namespace kartotex {
namespace {

// Large enough that reading costs little per byte, small enough that memory stays flat.
constexpr std::uint64_t kPieceSize = std::uint64_t{4} << 20;

// Reads the bytes in pieces; false when a read fails or `onPiece` returns false.
template <typename OnPiece>
bool ForEachPiece(int fd, std::uint64_t offset, std::uint64_t length, OnPiece onPiece) {
    std::string piece;
    for (std::uint64_t read = 0; read < length;) {
        // The last piece is shorter: 10 MiB is read as 4, 4 and 2 MiB.
        piece.resize(static_cast<std::size_t>(std::min(kPieceSize, length - read)));
        if (!ReadBytesAt(fd, piece.data(), piece.size(), offset + read)) {
            return false;
        }
        read += piece.size();
        if (!onPiece(std::string_view(piece))) {
            return false;
        }
    }
    return true;
}

struct HashState {
    XXH3_state_t* state = XXH3_createState();
    ~HashState() { XXH3_freeState(state); }
    HashState() = default;
    HashState(const HashState&) = delete;
    HashState& operator=(const HashState&) = delete;
};

} // namespace

std::optional<std::int64_t> HashOfBytes(int fd, std::uint64_t offset, std::uint64_t length,
                                        const BytesRead& onBytes) {
    HashState hash;
    if (hash.state == nullptr || XXH3_64bits_reset(hash.state) != XXH_OK) {
        return std::nullopt;
    }
    const bool read = ForEachPiece(fd, offset, length, [&](std::string_view piece) {
        return XXH3_64bits_update(hash.state, piece.data(), piece.size()) == XXH_OK &&
               onBytes(piece.size());
    });
    if (!read) {
        return std::nullopt;
    }
    // The unsigned digest is kept as a signed 64-bit value with the same bits.
    return static_cast<std::int64_t>(XXH3_64bits_digest(hash.state));
}

bool ForEachBlockText(int fd, std::uint64_t offset, std::uint64_t length, const ItemText& onText,
                      const BytesRead& onBytes, bool& tooLong) {
    std::string held;         // bytes of the block not split yet, beginning with an item
    std::uint64_t heldAt = 0; // their offset inside the block
    StoredItem item;
    return ForEachPiece(fd, offset, length, [&](std::string_view piece) {
        held.append(piece);
        std::size_t start = 0;
        for (const char* end =
                 static_cast<const char*>(std::memchr(held.data(), kItemTerminator, held.size()));
             end != nullptr; end = static_cast<const char*>(std::memchr(
                                 held.data() + start, kItemTerminator, held.size() - start))) {
            // size excludes the terminator, so the length reported is size + 1 and the next item
            // starts right after it.
            const auto size = static_cast<std::size_t>(end - held.data()) - start;
            tooLong = tooLong || size > kLongestItem;
            if (SplitCdItem(std::string_view(held).substr(start, size), item)) {
                const std::string text = IndexedTextOf(item);
                // Items that fail to split or give empty text are passed over but still advance
                // start. Example: the pieces AB<terminator>CD and E<terminator> report items at 0
                // with length 3 and at 3 with length 4.
                if (!text.empty() && !onText(heldAt + start, size + 1, text)) {
                    return false;
                }
            }
            start += size + 1;
        }
        held.erase(0, start);
        heldAt += start;
        // Bytes still waiting for their terminator that are already past kLongestItem also count
        // as too long.
        tooLong = tooLong || held.size() > kLongestItem;
        return onBytes(piece.size());
    });
}

} // namespace kartotex
