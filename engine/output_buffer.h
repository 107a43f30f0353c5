// The byte buffer a conversion writes its markup into.
//
// Markup is built from very many short pieces (a run opening, "&nbsp;", a word). A writer claims
// room for the worst case of what it is about to write, writes through a raw cursor and commits
// how far it got: one predictable comparison per piece instead of a size check per byte.
// Pieces are copied as whole fixed-size blocks from padded storage (see CopyPadded), which is
// why every claim includes kSlack bytes beyond what is really written.
//
// The buffer either grows to hold the whole markup in a string, or streams: a fixed block that
// is handed to a MarkupSink whenever a claim does not fit, then written again from its start.
// A growing buffer reserves its capacity once from an estimate (and doubles when that was
// short), but the string's size, which the cursor may write up to, advances a chunk at a time:
// only memory that is about to be written is ever touched, and the zeroing of a chunk happens
// while it is still in cache. A streaming block is never zeroed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/markup_sink.h"

namespace tintra {

// Bytes a fixed-size block copy may write beyond the end of its piece.
inline constexpr std::size_t kSlack = 64;

// Copies `count` bytes from `from`, which is readable for at least kSlack bytes past `count`
// rounded up to 32, to `to`, which has room for as many. Short pieces, the common case, become
// one or two fixed block moves instead of a library call.
inline void CopyPadded(char* to, const char* from, std::size_t count) {
  if (count <= 32) {
    std::memcpy(to, from, 32);
  } else if (count <= 64) {
    std::memcpy(to, from, 64);
  } else {
    std::memcpy(to, from, count);
  }
}

class OutputBuffer {
 public:
  OutputBuffer() = default;
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Capacity for `total` bytes in all, so that no growth happens before that.
  void Reserve(std::size_t total) {
    if (!sink_ && total > bytes_.capacity()) {
      const std::size_t used = Used();
      bytes_.reserve(total);
      Rebase(used);
    }
  }

  // From here on the markup goes to `sink` through a block of `block_size` bytes.
  void StreamTo(MarkupSink& sink, std::size_t block_size) {
    sink_ = &sink;
    NewBlock(block_size);
  }
  MarkupSink* Sink() const { return sink_; }

  // The cursor, with at least `room` writable bytes behind it.
  char* Claim(std::size_t room) {
    if (room > static_cast<std::size_t>(limit_ - cursor_)) Grow(room);
    return cursor_;
  }
  // Everything up to `end` (a position at or after the claimed cursor) is written.
  void Commit(char* end) { cursor_ = end; }

  // The whole markup; a streaming buffer hands its last bytes to the sink and gives nothing.
  std::string Take() {
    if (sink_) {
      Flush();
      return {};
    }
    bytes_.resize(Used());
    cursor_ = limit_ = nullptr;
    return std::move(bytes_);
  }

 private:
  std::size_t Used() const { return cursor_ ? static_cast<std::size_t>(cursor_ - begin_) : 0; }
  void Rebase(std::size_t used) {
    begin_ = bytes_.data();
    cursor_ = begin_ + used;
    limit_ = begin_ + bytes_.size();
  }
  void NewBlock(std::size_t size) {
    block_.reset(new char[size]);  // not zeroed: every byte is written before it is handed on
    begin_ = cursor_ = block_.get();
    limit_ = begin_ + size;
  }
  void Flush() {
    if (cursor_ != begin_) sink_->Write(std::string_view(begin_, Used()));
    cursor_ = begin_;
  }
  void Grow(std::size_t room) {
    if (sink_) {
      Flush();
      const auto size = static_cast<std::size_t>(limit_ - begin_);
      if (room > size) NewBlock(std::max(room, size * 2));
      return;
    }
    constexpr std::size_t kChunk = 256 * 1024;
    const std::size_t used = Used();
    const std::size_t needed = used + room;
    if (needed > bytes_.capacity()) bytes_.reserve(std::max(needed, bytes_.capacity() * 2));
    bytes_.resize(std::max(needed, std::min(bytes_.capacity(), used + kChunk)));
    Rebase(used);
  }

  std::string bytes_;
  std::unique_ptr<char[]> block_;
  MarkupSink* sink_ = nullptr;
  char* begin_ = nullptr;
  char* cursor_ = nullptr;
  char* limit_ = nullptr;
};

}  // namespace tintra
