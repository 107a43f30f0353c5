// The one place that knows the markup dialects.
//
// A scanner reports what it found ("a keyword here", "a comment opens", "a line break") and the
// writer turns that into bytes. Every text a conversion needs (run openings per class, the
// closing, the replacement of each byte, the break text with the line-number run) is built once
// when the writer is made, into padded storage, so the scan itself only moves ready blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/conversion_settings.h"
#include "engine/markup_dialect.h"
#include "engine/output_buffer.h"

namespace tintra {

enum class RunClass : std::uint8_t {
  Keyword,
  Macro,
  Register,
  Quotation,
  Comment,
  LineNumber,
  Count
};

// What a byte means to the bulk copy of one context of a scanner.
enum class StretchByte : std::uint8_t {
  Copy,     // written as it is
  Rewrite,  // written as its replacement from the rewriting table
  Stop,     // ends the stretch: the scanner decides
  Long,     // its replacement is too long for a slot: written on its own, the stretch goes on
};
using ByteSet = std::array<StretchByte, 256>;

class MarkupWriter {
 public:
  // With line numbers on, `source` is counted once to fix the width of every number. The markup
  // goes after what `start` holds.
  MarkupWriter(MarkupDialect dialect, const ConversionSettings& settings, bool show_line_numbers,
               std::string_view source, std::string start = {});

  // The capacity a writer for `source` reserves for its markup.
  static std::size_t Capacity(MarkupDialect dialect, const ConversionSettings& settings,
                              bool show_line_numbers, std::string_view source);
  MarkupWriter(const MarkupWriter&) = delete;
  MarkupWriter& operator=(const MarkupWriter&) = delete;

  // Writes the bytes from `at` on through the byte-rewriting table ("<" to "&lt;", a tab to
  // spaces, every other byte as it is) up to the first Stop byte of `kinds` or `end`; returns
  // where it stopped.
  const char* Expand(const char* at, const char* end, const ByteSet& kinds) {
    while (true) {
      if (slot_width_ == 32) {
        at = ExpandFixed<32, false>(at, end, kinds);
      } else if (groups_) {
        at = ExpandFixed<16, true>(at, end, kinds);
      } else {
        at = ExpandFixed<16, false>(at, end, kinds);
      }
      if (at == end || kinds[static_cast<unsigned char>(*at)] != StretchByte::Long) return at;
      out_.Append(rewrites_[rewrite_index_[static_cast<unsigned char>(*at++)]]);
    }
  }
  // Stop bytes at the given bytes and at CR, with the bytes that this writer cannot fit into a
  // slot marked Long.
  ByteSet StretchKinds(std::initializer_list<unsigned char> stops) const;

  // `bytes` unchanged; `readable` bytes from bytes.data() on may be read (at least its size).
  void Copy(std::string_view bytes, std::size_t readable) {
    char* out = out_.Claim(bytes.size() + kSlack);
    if (readable >= 32 + kSlack) {
      CopyPadded(out, bytes.data(), bytes.size());
    } else {
      std::memcpy(out, bytes.data(), bytes.size());
    }
    out_.Commit(out + bytes.size());
  }
  void Copy(char byte) {
    char* out = out_.Claim(1);
    *out = byte;
    out_.Commit(out + 1);
  }

  void Open(RunClass run) { Put(openings_[static_cast<std::size_t>(run)]); }
  void Close() { Put(closing_); }
  // A whole word run: opening, the word, closing.
  void Run(RunClass run, std::string_view word, std::size_t readable) {
    const Piece& opening = openings_[static_cast<std::size_t>(run)];
    char* out = out_.Claim(opening.size + word.size() + closing_.size + 3 * kSlack);
    out = PutAt(out, opening);
    if (readable >= 32 + kSlack) {
      CopyPadded(out, word.data(), word.size());
    } else {
      std::memcpy(out, word.data(), word.size());
    }
    out = PutAt(out + word.size(), closing_);
    out_.Commit(out);
  }
  // A string's delimiting quote, as the dialect writes it.
  void Quote() { Put(quote_); }

  // The line-number run for line 1, when line numbers are shown; before any source byte.
  void BeginText();
  // A CR LF at the top level or inside a string: the break text, then the next line-number run
  // when line numbers are shown. True when the LF was consumed with it; otherwise the LF stays
  // in the source and is copied as an ordinary byte.
  bool LineBreak() {
    if (!show_line_numbers_) {
      Put(break_text_);
      return false;
    }
    BreakAndLineNumber();
    return true;
  }
  // A CR LF inside a block comment. Bulletin boards get the comment's run closed around the
  // line number and opened again after it, HTML nests the number inside the run.
  bool LineBreakInBlockComment();

  std::string Finish() { return out_.Take(); }

 private:
  // A text in `pool_`, followed there by at least kSlack readable bytes.
  struct Piece {
    const char* data = nullptr;
    std::size_t size = 0;
  };
  static char* PutAt(char* out, const Piece& piece) {
    CopyPadded(out, piece.data, piece.size);
    return out + piece.size;
  }
  void Put(const Piece& piece) {
    char* out = out_.Claim(piece.size + kSlack);
    out_.Commit(PutAt(out, piece));
  }

  // One block move per byte from its slot, no branch on what the byte is. The narrowest slot
  // that fits every short replacement keeps it to one store per byte. Where rewritten bytes are
  // rare (spaces stay spaces), eight bytes that are all copied as they are move at once.
  template <std::size_t kWidth, bool kGroups>
  const char* ExpandFixed(const char* at, const char* end, const ByteSet& kinds) {
    constexpr std::size_t kBlock = 256;
    while (at < end) {
      const char* block_end = at + std::min<std::size_t>(kBlock, end - at);
      char* out = out_.Claim(kBlock * kWidth + kSlack);
      while (true) {
        // Byte by byte first: most stretches between words end within a few bytes.
        const char* step_end = kGroups ? std::min(block_end, at + 8) : block_end;
        while (at < step_end && kinds[static_cast<unsigned char>(*at)] < StretchByte::Stop) {
          const auto byte = static_cast<unsigned char>(*at++);
          std::memcpy(out, slots_[byte].data(), kWidth);
          out += slot_sizes_[byte];
        }
        if (at < step_end || at == block_end) break;
        if constexpr (kGroups) {
          while (block_end - at >= 8 && AllCopied(at, kinds)) {
            std::memcpy(out, at, 8);
            out += 8;
            at += 8;
          }
        }
      }
      out_.Commit(out);
      if (at < block_end) break;
    }
    return at;
  }
  static bool AllCopied(const char* at, const ByteSet& kinds) {
    auto kind = [&](int i) {
      return static_cast<unsigned>(kinds[static_cast<unsigned char>(at[i])]);
    };
    return (kind(0) | kind(1) | kind(2) | kind(3) | kind(4) | kind(5) | kind(6) | kind(7)) == 0;
  }

  void BreakAndLineNumber();
  void BuildTexts(MarkupDialect dialect, const ConversionSettings& settings);
  void BuildSlots(MarkupDialect dialect, const ConversionSettings& settings);
  // Returns the number of lines.
  std::uint64_t BuildLineNumbers(const ConversionSettings& settings, std::string_view source);
  // Lays the texts out in `pool_` with padding after each, then points the pieces at them.
  void PlacePieces();
  void NextLineNumber();

  MarkupDialect dialect_;
  bool show_line_numbers_;
  OutputBuffer out_;

  // The texts while being built, then their places in the pool.
  std::array<std::string, static_cast<std::size_t>(RunClass::Count)> opening_texts_;
  std::string closing_text_;
  std::string quote_text_;
  std::string break_text_text_;
  std::string pool_;
  std::array<Piece, static_cast<std::size_t>(RunClass::Count)> openings_;
  Piece closing_;
  Piece quote_;
  Piece break_text_;

  // The replacement of every byte: itself, or its rewriting when that fits the slot width.
  std::size_t slot_width_ = 16;
  bool groups_ = false;  // spaces are copied as they are
  std::array<std::array<char, 32>, 256> slots_;
  std::array<std::uint8_t, 256> slot_sizes_;
  ByteSet base_kinds_{};  // Copy, Rewrite or Long for every byte; no stops yet
  std::array<std::uint8_t, 256> rewrite_index_{};  // 0: copied as it is, else into rewrites_
  std::array<std::string, 5> rewrites_;

  // Break text, line-number opening, the zero-padded number, closing and indent, laid out as one
  // text with padding; the digits are counted up in place.
  std::string line_run_;
  std::size_t line_break_size_ = 0;  // the break text at its start
  std::size_t digits_at_ = 0;
  std::size_t digits_size_ = 0;
  std::size_t line_run_size_ = 0;
};

}  // namespace tintra
