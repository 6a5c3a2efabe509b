#pragma once
// The texts of one record in memory, kept one after another in large chunks. A stored text never
// moves: views of it stay valid until Clear, however many texts are added after it. A text is
// never changed in place; a new text is added instead and the old bytes stay unused.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kartotex {

// Where a text lies in its arena: the chunk, the offset in the chunk and the length, packed
// into 8 bytes. The default value is the empty text.
class TextRef final {
  public:
    TextRef() = default;

    bool empty() const { return length() == 0; }

  private:
    friend class TextArena;
    static constexpr unsigned kLengthBits = 24;
    static constexpr unsigned kOffsetBits = 24;
    static constexpr std::uint64_t kLongText = (std::uint64_t{1} << kLengthBits) - 1;

    TextRef(std::uint64_t chunk, std::uint64_t offset, std::uint64_t length)
        : bits_(chunk << (kOffsetBits + kLengthBits) | offset << kLengthBits | length) {}
    std::size_t chunk() const {
        return static_cast<std::size_t>(bits_ >> (kOffsetBits + kLengthBits));
    }
    std::size_t offset() const {
        return static_cast<std::size_t>(bits_ >> kLengthBits & ((1u << kOffsetBits) - 1));
    }
    std::uint64_t length() const { return bits_ & kLongText; }

    std::uint64_t bits_ = 0;
};

class TextArena final {
  public:
    TextArena() = default;
    TextArena(const TextArena& other);
    TextArena& operator=(const TextArena& other);
    TextArena(TextArena&&) noexcept = default;
    TextArena& operator=(TextArena&&) noexcept = default;

    std::string_view Text(TextRef ref) const {
        if (ref.length() == 0) {
            return {};
        }
        const Chunk& chunk = chunks_[ref.chunk()];
        if (ref.length() == TextRef::kLongText) {
            return {chunk.bytes.get(), chunk.used}; // a long text has its chunk to itself
        }
        return {chunk.bytes.get() + ref.offset(), static_cast<std::size_t>(ref.length())};
    }

    TextRef Add(std::string_view text);

    // Room for up to `capacity` bytes after the stored texts: write a text there, then keep it
    // with Keep or let the next Reserve or Add write over it.
    char* Reserve(std::size_t capacity);
    // Keeps the first `length` bytes written at the last Reserve as a text.
    TextRef Keep(std::size_t length);

    void Clear();

    // Bytes allocated for texts.
    std::size_t BytesHeld() const;

  private:
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };

    std::vector<Chunk> chunks_;
};

} // namespace kartotex
