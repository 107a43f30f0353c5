// The one place that knows the markup dialects.
//
// A scanner reports what it found ("a keyword here", "a comment opens", "a line break") and the
// writer turns that into bytes. Every text a conversion needs (run openings per class, the
// closing, the replacement of each byte, the break text with the line-number run) is built once
// when the writer is made, into padded storage, so the scan itself only moves ready blocks.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/conversion_settings.h"
#include "engine/markup_dialect.h"
#include "engine/output_buffer.h"
#include "engine/scan_path.h"
#include "engine/shuffle_expand.h"
#include "engine/stretch_bytes.h"
#include "engine/swar.h"
#include "engine/syntax_tables.h"
#include "engine/text_encoding.h"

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

class MarkupWriter {
 public:
  // Every byte of a stretch is written as one eight-byte store of its packed replacement (at
  // most seven bytes long), and the cursor moves by that replacement's length: n bytes never
  // write beyond 8 * n bytes from where they start.
  static constexpr std::size_t kPackedStore = 8;
  // CopyPadded reads whole blocks of 32 or 64 bytes from a piece's start. A piece of the source
  // is copied that way only when at least this much of the source is readable from its start:
  // the largest block, with room to spare.
  static constexpr std::size_t kReadableForPaddedCopy = 32 + kSlack;

  // With line numbers on, `source` is counted once to fix the width of every number. The markup
  // goes after what `start` holds. In code-page text, a rewrite that would split a double-byte
  // character of `source` is left out.
  MarkupWriter(MarkupDialect dialect, const ConversionSettings& settings, bool show_line_numbers,
               std::string_view source, TextEncoding encoding = TextEncoding::CodePage,
               std::string start = {});
  // The same, streaming its markup to `sink` through a block of `block_size` bytes.
  MarkupWriter(MarkupDialect dialect, const ConversionSettings& settings, bool show_line_numbers,
               std::string_view source, TextEncoding encoding, MarkupSink& sink,
               std::size_t block_size);

  // The capacity a writer for `source` reserves for its markup.
  static std::size_t Capacity(MarkupDialect dialect, const ConversionSettings& settings,
                              bool show_line_numbers, std::string_view source);
  MarkupWriter(const MarkupWriter&) = delete;
  MarkupWriter& operator=(const MarkupWriter&) = delete;

  // Writes the bytes from `at` on through the byte-rewriting table ("<" to "&lt;", a tab to
  // spaces, every other byte as it is) up to the first Stop byte of `kinds` or `end`; returns
  // where it stopped.
  const char* Expand(const char* at, const char* end, const ByteSet& kinds) {
    // Most stretches at the top level are a few bytes between two words: those are written
    // here, where the scanner calls, and only longer ones go on in ExpandLong.
    constexpr std::size_t kShort = 8;
    const char* short_end = at + std::min<std::size_t>(kShort, end - at);
    char* out = out_.Claim(kShort * kPackedStore + kSlack);
    if (short_end - at == kShort) {
      at += PutEight(out, kinds, at);
    } else {
      for (; at < short_end; ++at) {
        if (!PutPacked(out, kinds, *at)) break;
      }
    }
    out_.Commit(out);
    if (at == end ||
        (at < short_end && kinds[static_cast<unsigned char>(*at)] == StretchByte::Stop)) {
      return at;
    }
    return ExpandLong(at, end, kinds);
  }
  // The rest of a stretch that the short loop of Expand did not finish.
  const char* ExpandLong(const char* at, const char* end, const ByteSet& kinds) {
    while (true) {
      at = ExpandFast(at, end, kinds);
      // The fast forms leave off at a byte that ends the bulk copy or near the end of the text.
      const StretchByte left_at =
          at == end ? StretchByte::Stop : kinds[static_cast<unsigned char>(*at)];
      if (left_at == StretchByte::Copy || left_at == StretchByte::Rewrite) {
        at =
            kinds.candidate_count != 0 ? ExpandSparse(at, end, kinds) : ExpandDense(at, end, kinds);
      }
      if (at == end || kinds[static_cast<unsigned char>(*at)] != StretchByte::Long) return at;
      PutLong(at++);
    }
  }
  // The shuffle or the SSE2 form where this context has one; stops at a byte that ends the bulk
  // copy, or near the end of the text, where the scalar loops take over.
  const char* ExpandFast(const char* at, const char* end, const ByteSet& kinds) {
    if (kinds.shuffle != ByteSet::Shuffle::None) return ExpandShuffled(at, end, kinds, out_);
#if defined(__SSE2__)
    if (kinds.vector_count != 0) return ExpandVector(at, end, kinds);
#endif
    return at;
  }
  // Stop bytes at the given bytes and at CR (and at every word byte when `words_stop`), with the
  // bytes whose replacement is too long for a packed slot marked Long.
  ByteSet StretchKinds(std::initializer_list<unsigned char> stops, bool words_stop = false) const;

  // `bytes` unchanged; `readable` bytes from bytes.data() on may be read (at least its size).
  void Copy(std::string_view bytes, std::size_t readable) {
    char* out = out_.Claim(bytes.size() + kSlack);
    if (readable >= kReadableForPaddedCopy) {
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

  void Open(RunClass run) {
    Put(openings_[static_cast<std::size_t>(run)]);
  }
  void Close() {
    Put(closing_);
  }
  // A word as its class wants it: a colour run for a listed word, the bare word otherwise. The
  // unlisted class has an empty opening and closing, so no branch asks which class it is.
  void Word(WordClass word_class, std::string_view word, std::size_t readable) {
    const auto index = static_cast<std::size_t>(word_class);
    const Piece& opening = word_openings_[index];
    const Piece& closing = word_closings_[index];
    char* out = out_.Claim(opening.size + word.size() + closing.size + 3 * kSlack);
    out = PutAt(out, opening);
    if (readable >= kReadableForPaddedCopy) {
      CopyPadded(out, word.data(), word.size());
    } else {
      std::memcpy(out, word.data(), word.size());
    }
    out_.Commit(PutAt(out + word.size(), closing));
  }
  // A string's delimiting quote, as the dialect writes it.
  void Quote() {
    Put(quote_);
  }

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

  // The whole markup; a streaming writer hands its last bytes to its sink and gives nothing.
  std::string Finish() {
    return out_.Take();
  }
  // The sink of a streaming writer, else none.
  MarkupSink* Sink() const {
    return out_.Sink();
  }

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

  // Writes the replacement of `byte` at `out` and moves `out` past it; false for a byte that
  // ends the bulk copy.
  static bool PutPacked(char*& out, const ByteSet& kinds, char byte) {
    const std::uint64_t packed = kinds.packed[static_cast<unsigned char>(byte)];
    if (packed == ByteSet::kHalt) return false;
    std::memcpy(out, &packed, 8);
    out += PackedSize(packed);
    return true;
  }

  // Up to eight bytes from `at`, all readable, with a test per byte for its kind only; returns
  // how many source bytes it consumed (their replacements may be longer), stopping before the
  // first that ends the bulk copy.
  static std::size_t PutEight(char*& out, const ByteSet& kinds, const char* at) {
    for (std::size_t i = 0; i < 8; ++i) {
      if (!PutPacked(out, kinds, at[i])) return i;
    }
    return 8;
  }

  // One eight-byte store per byte from its packed replacement, no branch on what the byte is
  // but for the one that ends the stretch.
  const char* ExpandDense(const char* at, const char* end, const ByteSet& kinds) {
    constexpr std::size_t kBlock = 256;
    while (at < end) {
      const char* block_end = at + std::min<std::size_t>(kBlock, end - at);
      char* out = out_.Claim(kBlock * kPackedStore + kSlack);
      // Eight bytes per round while eight remain, so the bound is tested once per round.
      while (block_end - at >= 8) {
        const std::size_t written = PutEight(out, kinds, at);
        at += written;
        if (written < 8) break;
      }
      for (; at < block_end; ++at) {
        if (!PutPacked(out, kinds, *at)) break;
      }
      out_.Commit(out);
      if (at < block_end) break;
    }
    return at;
  }

  // Where bytes that need more than a copy are rare: eight bytes are tested at once and copied
  // as a block while none of them is such a byte.
  const char* ExpandSparse(const char* at, const char* end, const ByteSet& kinds) {
    switch (kinds.candidate_count) {
      case 1:
        return ExpandSparse<1>(at, end, kinds);
      case 2:
        return ExpandSparse<2>(at, end, kinds);
      case 3:
        return ExpandSparse<3>(at, end, kinds);
      case 4:
        return ExpandSparse<4>(at, end, kinds);
      case 5:
        return ExpandSparse<5>(at, end, kinds);
      default:
        return ExpandSparse<6>(at, end, kinds);
    }
  }
  template <std::size_t kCount>
  const char* ExpandSparse(const char* at, const char* end, const ByteSet& kinds) {
    constexpr std::size_t kBlock = 256;
    // Beyond the block's bytes copied as they are: the eight-byte copy that met a byte needing
    // more, and that byte's packed store.
    constexpr std::size_t kBlockTail = 8 + kPackedStore;
    while (end - at >= 8) {
      char* out = out_.Claim(kBlock + kBlockTail + kSlack);
      const char* const last = at + (std::min<std::size_t>(kBlock, end - at) - 8);
      std::uint64_t found = 0;
      while (true) {
        const std::uint64_t bytes = swar::Load(at);
        found = 0;
        for (std::size_t i = 0; i < kCount; ++i) {
          found |= swar::EqualBytes(bytes, kinds.candidates[i]);
        }
        std::memcpy(out, at, 8);
        if (found != 0 || last - at < 8) break;
        out += 8;
        at += 8;
      }
      if (found == 0) {
        out += 8;
        at += 8;
      } else {
        const std::size_t copied = static_cast<std::size_t>(std::countr_zero(found)) / 8;
        out += copied;
        at += copied;
        const std::uint64_t packed = kinds.packed[static_cast<unsigned char>(*at)];
        if (packed == ByteSet::kHalt) {
          out_.Commit(out);
          return at;
        }
        std::memcpy(out, &packed, 8);
        out += PackedSize(packed);
        ++at;
      }
      out_.Commit(out);
    }
    return ExpandDense(at, end, kinds);
  }

  // A Long byte: its replacement, unless it is the second byte of a double-byte character,
  // which stays as it is.
  void PutLong(const char* at) {
    const auto byte = static_cast<unsigned char>(*at);
    if (pairs_double_bytes_ && IsDoubleByteTrail(byte) && EndsDoubleByte(at)) {
      Copy(*at);
      return;
    }
    Put(long_rewrites_[rewrite_index_[byte]]);
  }
  // True when the byte at `at` is the second byte of a double-byte character, the text being
  // paired from its start.
  bool EndsDoubleByte(const char* at) const;

#if defined(__SSE2__)
  // Sixteen bytes per test against the context's bytes that need more than a copy. Loads of
  // sixteen bytes may start anywhere in a block, so blocks are taken while 32 bytes remain and
  // the last ones are left to the scalar loops. Returns where it stopped: at a byte that ends
  // the bulk copy, or where fewer than 32 bytes remain.
  const char* ExpandVector(const char* at, const char* end, const ByteSet& kinds) {
    switch (kinds.vector_count) {
      case 1:
        return ExpandVector<1>(at, end, kinds);
      case 2:
        return ExpandVector<2>(at, end, kinds);
      case 3:
        return ExpandVector<3>(at, end, kinds);
      case 4:
        return ExpandVector<4>(at, end, kinds);
      case 5:
        return ExpandVector<5>(at, end, kinds);
      case 6:
        return ExpandVector<6>(at, end, kinds);
      case 7:
        return ExpandVector<7>(at, end, kinds);
      default:
        return ExpandVector<8>(at, end, kinds);
    }
  }
  static __m128i Load16(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  static void Store16(char* at, __m128i bytes) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
  }
  template <std::size_t kCount>
  const char* ExpandVector(const char* at, const char* end, const ByteSet& kinds) {
    __m128i wanted[kCount];
    for (std::size_t i = 0; i < kCount; ++i) {
      wanted[i] = _mm_set1_epi8(static_cast<char>(kinds.vector_bytes[i]));
    }
    // A block writes at most a packed store per byte plus the block copy of its last copied run.
    constexpr std::size_t kBlockClaim = 16 * kPackedStore + 16 + kSlack;
    while (end - at >= 32) {
      char* out = out_.Claim(kBlockClaim);
      const __m128i bytes = Load16(at);
      __m128i hits = _mm_cmpeq_epi8(bytes, wanted[0]);
      for (std::size_t i = 1; i < kCount; ++i) {
        hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, wanted[i]));
      }
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
      const char* copied_from = at;  // the first byte of the block not yet written
      while (mask != 0) {
        const char* special = at + std::countr_zero(mask);
        mask &= mask - 1;
        Store16(out, Load16(copied_from));  // the copied run before it, and some bytes beyond
        out += special - copied_from;
        const std::uint64_t packed = kinds.packed[static_cast<unsigned char>(*special)];
        if (packed == ByteSet::kHalt) {
          out_.Commit(out);
          return special;
        }
        std::memcpy(out, &packed, 8);
        out += PackedSize(packed);
        copied_from = special + 1;
      }
      Store16(out, Load16(copied_from));
      out += at + 16 - copied_from;
      out_.Commit(out);
      at += 16;
    }
    return at;
  }
#endif

  void BreakAndLineNumber() {
    Put(Piece{line_run_.data(), line_run_size_});
    NextLineNumber();
  }
  // Adds one to the zero-padded number in place; only every tenth line carries a digit.
  void NextLineNumber() {
    char& last = line_run_[digits_at_ + digits_size_ - 1];
    if (last != '9') {
      ++last;
    } else {
      CarryLineNumber();
    }
  }
  void CarryLineNumber();
  // Every text of the conversion; returns the number of lines (0 without line numbers).
  std::uint64_t BuildAllTexts(const ConversionSettings& settings, std::string_view source);
  void BuildTexts(MarkupDialect dialect, const ConversionSettings& settings);
  void BuildSlots(MarkupDialect dialect, const ConversionSettings& settings);
  // Sets the shuffle form of `kinds`, made by StretchKinds with these stops (no word stops).
  void PlanShuffle(ByteSet& kinds, std::initializer_list<unsigned char> stops) const;
  // Returns the number of lines.
  std::uint64_t BuildLineNumbers(const ConversionSettings& settings, std::string_view source);
  // Lays the texts out in `pool_` with padding after each, then points the pieces at them.
  void PlacePieces();

  MarkupDialect dialect_;
  bool show_line_numbers_;
  const char* text_begin_;
  bool pairs_double_bytes_;
  OutputBuffer out_;

  // The texts while being built, then their places in the pool.
  std::array<std::string, static_cast<std::size_t>(RunClass::Count)> opening_texts_;
  std::string closing_text_;
  std::string quote_text_;
  std::string break_text_text_;
  std::string pool_;
  std::array<Piece, static_cast<std::size_t>(RunClass::Count)> openings_;
  Piece closing_;
  // By WordClass: nothing for an unlisted word, else its class's run.
  std::array<Piece, 4> word_openings_;
  std::array<Piece, 4> word_closings_;
  Piece quote_;
  Piece break_text_;

  // The packed replacement of every byte (see ByteSet), Long bytes as kHalt; no stops yet.
  ByteSet base_kinds_{};
  // At most five bytes are rewritten: "<", ">", "&", space and tab in HTML; "[" and tab in UBB.
  static constexpr std::size_t kMaxRewritten = 5;
  std::array<std::uint8_t, 256> rewrite_index_{};  // 0: copied as it is, else into rewrites_
  std::array<unsigned char, kMaxRewritten> rewritten_bytes_{};  // those with a rewrite_index_
  std::size_t rewritten_count_ = 0;
  std::array<std::string, kMaxRewritten + 1> rewrites_;
  std::array<Piece, kMaxRewritten + 1> long_rewrites_;  // the rewrites in the pool, for Long bytes

  // Break text, line-number opening, the zero-padded number, closing and indent, laid out as one
  // text with padding; the digits are counted up in place.
  std::string line_run_;
  std::size_t line_break_size_ = 0;  // the break text at its start
  std::size_t digits_at_ = 0;
  std::size_t digits_size_ = 0;
  std::size_t line_run_size_ = 0;
};

}  // namespace tintra
