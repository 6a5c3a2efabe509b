#include "core/store/TextArena.h"

#include <algorithm>
#include <cstring>

namespace kartotex {
namespace {

// Chunks start small, so a small record takes little, and double up to this size.
constexpr std::size_t kFirstChunk = std::size_t{4} << 10;
constexpr std::size_t kLargestChunk = std::size_t{4} << 20;

} // namespace

TextArena::TextArena(const TextArena& other) {
    *this = other;
}

TextArena& TextArena::operator=(const TextArena& other) {
    if (this == &other) {
        return *this;
    }
    chunks_.clear();
    chunks_.reserve(other.chunks_.size());
    for (const Chunk& chunk : other.chunks_) {
        Chunk copy;
        copy.bytes = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(chunk.used, 1));
        std::memcpy(copy.bytes.get(), chunk.bytes.get(), chunk.used);
        copy.capacity = copy.used = chunk.used;
        chunks_.push_back(std::move(copy));
    }
    return *this;
}

char* TextArena::Reserve(std::size_t capacity) {
    if (chunks_.empty() || chunks_.back().capacity - chunks_.back().used < capacity) {
        const std::size_t grown =
            chunks_.empty() ? kFirstChunk : std::min(chunks_.back().capacity * 2, kLargestChunk);
        Chunk chunk;
        chunk.capacity = std::max({grown, capacity, kFirstChunk});
        chunk.bytes = std::make_unique_for_overwrite<char[]>(chunk.capacity);
        chunks_.push_back(std::move(chunk));
    }
    return chunks_.back().bytes.get() + chunks_.back().used;
}

TextRef TextArena::Keep(std::size_t length) {
    if (length == 0) {
        return {};
    }
    Chunk& chunk = chunks_.back();
    const std::size_t offset = chunk.used;
    chunk.used += length;
    // A chunk larger than the regular ones was made for this text alone (no regular chunk has
    // that much room left), and offsets beyond it need not fit a TextRef: close it.
    if (chunk.capacity > kLargestChunk) {
        chunk.capacity = chunk.used;
    }
    const std::size_t index = chunks_.size() - 1;
    return {index, offset, std::min<std::uint64_t>(length, TextRef::kLongText)};
}

TextRef TextArena::Add(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    std::memcpy(Reserve(text.size()), text.data(), text.size());
    return Keep(text.size());
}

void TextArena::Clear() {
    chunks_.clear();
}

std::size_t TextArena::BytesHeld() const {
    std::size_t total = 0;
    for (const Chunk& chunk : chunks_) {
        total += chunk.capacity;
    }
    return total;
}

} // namespace kartotex
