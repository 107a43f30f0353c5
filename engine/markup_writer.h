// The markup writer: what a scanner found, in the bytes of the dialect's table (see
// markup_dialect.h).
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
#include <vector>

#include "engine/conversion_settings.h"
#include "engine/markup_dialect.h"
#include "engine/output_buffer.h"
#include "engine/scan_path.h"
#include "engine/stretch_bytes.h"
#include "engine/stretch_copy.h"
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
  // CopyPadded reads whole blocks of 32 or 64 bytes from a piece's start. A piece of the source
  // is copied that way only when at least this much of the source is readable from its start:
  // the largest block, with room to spare.
  static constexpr std::size_t kReadableForPaddedCopy = 32 + kSlack;
  // The block a run's opening or closing is written as: every dialect's fit it.
  static constexpr std::size_t kRunBlock = 32;

  // With line numbers on, `source` is counted once to fix the width of every number. In
  // code-page text, a rewrite that would split a double-byte character of `source` is left out.
  MarkupWriter(MarkupDialect dialect, const ConversionSettings& settings, bool show_line_numbers,
               std::string_view source, TextEncoding encoding = TextEncoding::CodePage);
  // The same, streaming its markup to `sink` through a block of `block_size` bytes.
  MarkupWriter(MarkupDialect dialect, const ConversionSettings& settings, bool show_line_numbers,
               std::string_view source, TextEncoding encoding, MarkupSink& sink,
               std::size_t block_size);
  MarkupWriter(const MarkupWriter&) = delete;
  MarkupWriter& operator=(const MarkupWriter&) = delete;

  // Writes the bytes from `at` on through the byte-rewriting table ("<" to "&lt;", a tab to
  // spaces, every other byte as it is) up to the first Stop byte of `kinds` or `end`; returns
  // where it stopped.
  const char* Expand(const char* at, const char* end, const ByteSet& kinds) {
    // Most stretches at the top level are a few bytes between two words: those are written
    // here, where the scanner calls, and only longer ones go on in ExpandLong.
    const char* const start = at;
    at = StretchCopy::Short(out_, at, end, kinds);
    if (at == end || (at - start < static_cast<std::ptrdiff_t>(StretchCopy::kShort) &&
                      kinds[static_cast<unsigned char>(*at)] == StretchByte::Stop)) {
      return at;
    }
    return ExpandLong(at, end, kinds);
  }
  // A stretch to the end of its line, as a line comment runs: a CR that is not followed by LF is
  // part of it. Returns the position of the CR LF that ends the line, or `end`. `kinds` stops
  // at CR.
  const char* ExpandToLineEnd(const char* at, const char* end, const ByteSet& kinds) {
    while (true) {
      at = Expand(at, end, kinds);
      if (at == end || (*at == '\r' && at + 1 < end && at[1] == '\n')) return at;
      Copy('\r');
      ++at;
    }
  }
  // The rest of a stretch that the short loop of Expand did not finish.
  const char* ExpandLong(const char* at, const char* end, const ByteSet& kinds) {
    while (true) {
      at = StretchCopy::Bulk(out_, at, end, kinds);
      if (at == end || kinds[static_cast<unsigned char>(*at)] != StretchByte::Long) return at;
      PutLong(at++);
    }
  }
  // The rules of a context, Stop at the given bytes and at CR (and at every word byte when
  // `words_stop`), with the bytes whose replacement is too long for a packed slot marked Long;
  // with the plan of the scan path new conversions run.
  ByteSet StretchKinds(std::initializer_list<unsigned char> stops, bool words_stop = false) const;
  StretchRules ContextRules(std::initializer_list<unsigned char> stops, bool words_stop) const;
  // The same for a language whose rules are data: Stop at `stops`, at CR, and at every byte
  // `word_bytes` marks (when given) instead of the built-in word bytes.
  ByteSet StretchKinds(const std::vector<unsigned char>& stops,
                       const std::array<bool, 256>* word_bytes) const;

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

  // A run's opening and closing are one fixed block each (see kRunBlock): a copy the compiler
  // lays out where the scanner calls, with no loop over the piece's length.
  void Open(RunClass run) { PutBlock(openings_[static_cast<std::size_t>(run)]); }
  void Close() { PutBlock(closing_); }
  // A word as its class wants it: a colour run for a listed word, the bare word otherwise. The
  // unlisted class has an empty opening and closing, so no branch asks which class it is.
  void Word(WordClass word_class, std::string_view word, std::size_t readable) {
    const auto index = static_cast<std::size_t>(word_class);
    const Piece& opening = word_openings_[index];
    const Piece& closing = word_closings_[index];
    char* out = out_.Claim(word.size() + 2 * kRunBlock + kSlack);
    out = PutRun(out, opening);
    if (readable >= kReadableForPaddedCopy) {
      CopyPadded(out, word.data(), word.size());
    } else {
      std::memcpy(out, word.data(), word.size());
    }
    out_.Commit(PutRun(out + word.size(), closing));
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
      return break_takes_lf_;
    }
    BreakAndLineNumber();
    return true;
  }
  // A CR LF inside a block comment. Where runs do not nest, the comment's run is closed around
  // the line number and opened again after it; otherwise the number stands inside the run.
  bool LineBreakInBlockComment();

  // True when the byte at `at` of the source is the second byte of a double-byte character of
  // code-page text: it belongs to the character, and means nothing on its own. Never in UTF-8.
  bool SecondOfPair(const char* at) const {
    return pairs_double_bytes_ && at > text_begin_ &&
           IsDoubleByteLead(static_cast<unsigned char>(at[-1])) &&
           IsDoubleByteTrail(static_cast<unsigned char>(*at)) && EndsDoubleByte(at);
  }

  // The whole markup; a streaming writer hands its last bytes to its sink and gives nothing.
  std::string Finish() { return out_.Take(); }
  // The sink of a streaming writer, else none.
  MarkupSink* Sink() const { return out_.Sink(); }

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
  // A run's opening or closing always fits one block (see kRunBlock), so a word's run is
  // written without asking how long its pieces are: the unlisted class's empty ones too.
  static char* PutRun(char* out, const Piece& piece) {
    std::memcpy(out, piece.data, kRunBlock);
    return out + piece.size;
  }
  // A piece that fits one block, as a run's opening or closing does. Two stores and a bound
  // check: inlined, since a call would cost more than the write.
  [[gnu::always_inline]] void PutBlock(const Piece& piece) {
    char* out = out_.Claim(kRunBlock);
    out_.Commit(PutRun(out, piece));
  }
  void Put(const Piece& piece) {
    char* out = out_.Claim(piece.size + kSlack);
    out_.Commit(PutAt(out, piece));
  }

  // A Long byte: its replacement, unless it is the second byte of a double-byte character,
  // which stays as it is.
  void PutLong(const char* at) {
    if (SecondOfPair(at)) {
      Copy(*at);
      return;
    }
    Put(long_rewrites_[static_cast<unsigned char>(*at)]);
  }
  // True when the byte at `at` is the second byte of a double-byte character, the text being
  // paired from its start.
  bool EndsDoubleByte(const char* at) const;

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
  // Returns the number of lines.
  std::uint64_t BuildLineNumbers(const ConversionSettings& settings, std::string_view source);
  // Lays the texts out in `pool_` with padding after each, then points the pieces at them.
  void PlacePieces();

  MarkupDialect dialect_;
  bool show_line_numbers_;
  // The break text stands for the whole CR LF even without line numbers.
  bool break_takes_lf_;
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

  StretchRules base_rules_{};
  // The rewritten bytes and their texts by byte: room for every byte, so a rule table of any
  // length fits.
  ByteList rewritten_bytes_;
  std::array<std::string, 256> rewrites_;
  std::array<Piece, 256> long_rewrites_;  // the rewrites in the pool, for Long bytes

  // Break text, line-number opening, the zero-padded number, closing and indent, laid out as one
  // text with padding; the digits are counted up in place.
  std::string line_run_;
  std::size_t line_break_size_ = 0;  // the break text at its start
  std::size_t digits_at_ = 0;
  std::size_t digits_size_ = 0;
  std::size_t line_run_size_ = 0;
};

}  // namespace tintra
