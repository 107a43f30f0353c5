// The growing byte buffer a conversion writes its markup into.
//
// Markup is built from very many short pieces (a run opening, "&nbsp;", a word), so pieces of up
// to 16 bytes are copied inline with a few overlapping word moves instead of a library call per
// piece; longer stretches go through memcpy. Capacity is reserved once from an estimate (and
// doubles when that was short), but the string's size, which the inline copies may write up to,
// advances a chunk at a time: only the memory actually written is ever touched or zeroed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tintra {

class OutputBuffer {
 public:
  OutputBuffer() = default;
  explicit OutputBuffer(std::size_t expected_size) {
    bytes_.resize(std::max<std::size_t>(expected_size, 64));
  }

  // Makes room for `total` bytes in all, so that no growth happens before that.
  void Reserve(std::size_t total) {
    if (total > bytes_.size()) bytes_.resize(total);
  }

  void Append(std::string_view piece) {
    if (piece.size() > bytes_.size() - size_) Grow(piece.size());
    CopyBytes(bytes_.data() + size_, piece.data(), piece.size());
    size_ += piece.size();
  }
  void Append(char byte) {
    if (size_ == bytes_.size()) Grow(1);
    bytes_[size_++] = byte;
  }

  std::string Take() {
    bytes_.resize(size_);
    size_ = 0;
    return std::move(bytes_);
  }

 private:
  static void CopyBytes(char* to, const char* from, std::size_t count) {
    if (count > 16) {
      std::memcpy(to, from, count);
    } else if (count >= 8) {
      CopyEnds<std::uint64_t>(to, from, count);
    } else if (count >= 4) {
      CopyEnds<std::uint32_t>(to, from, count);
    } else if (count > 0) {
      to[0] = from[0];
      to[count / 2] = from[count / 2];
      to[count - 1] = from[count - 1];
    }
  }
  // Copies `count` bytes (between one and two words) as a first and a last word that overlap.
  template <typename Word>
  static void CopyEnds(char* to, const char* from, std::size_t count) {
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + count - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + count - sizeof tail, &tail, sizeof tail);
  }
  void Grow(std::size_t at_least) {
    constexpr std::size_t kChunk = 64 * 1024;
    const std::size_t needed = size_ + at_least;
    if (needed > bytes_.capacity()) bytes_.reserve(std::max(needed, bytes_.capacity() * 2));
    bytes_.resize(std::max(needed, std::min(bytes_.capacity(), size_ + kChunk)));
  }

  std::string bytes_;
  std::size_t size_ = 0;
};

}  // namespace tintra
