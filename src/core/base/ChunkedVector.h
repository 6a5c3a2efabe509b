#pragma once
// A growable array kept in fixed-size chunks: appending never moves the elements already stored,
// so a table of a million large rows grows without copying itself over and over.

#include <cstddef>
#include <vector>

namespace kartotex {

template <typename T, std::size_t kChunkBits = 12> class ChunkedVector final {
  public:
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const T& operator[](std::size_t index) const {
        return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    T& operator[](std::size_t index) {
        return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }

    // Room for the chunk list only: chunks are allocated as they fill.
    void reserve(std::size_t count) { chunks_.reserve((count + kChunkSize - 1) >> kChunkBits); }

    void push_back(T value) {
        if ((size_ & (kChunkSize - 1)) == 0) {
            chunks_.emplace_back();
        }
        std::vector<T>& last = chunks_.back();
        if (last.capacity() < kChunkSize) {
            last.reserve(kChunkSize); // a new chunk, or the last chunk of a copy
        }
        last.push_back(std::move(value));
        ++size_;
    }

    void clear() {
        chunks_.clear();
        size_ = 0;
    }

    template <typename Visit> void ForEach(Visit&& visit) const {
        for (const std::vector<T>& chunk : chunks_) {
            for (const T& value : chunk) {
                visit(value);
            }
        }
    }

  private:
    std::vector<std::vector<T>> chunks_;
    std::size_t size_ = 0;
};

} // namespace kartotex
