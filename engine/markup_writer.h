// The one place that knows the markup dialects.
//
// A scanner reports what it found ("a keyword here", "a comment opens", "a line break") and the
// writer turns that into bytes. Every text a conversion needs (run openings per class, the
// closing, the replacement of each rewritten byte, the break text, the line-number run) is built
// once when the writer is made, so the scan itself only appends ready strings and copies
// unchanged stretches of source in bulk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

class MarkupWriter {
 public:
  // With line numbers on, `source` is counted once to fix the width of every number.
  MarkupWriter(MarkupDialect dialect, const ConversionSettings& settings, bool show_line_numbers,
               std::string_view source);

  // True when `byte` is written as something other than itself.
  bool Rewrites(unsigned char byte) const { return rewrite_index_[byte] != 0; }

  void Copy(std::string_view bytes) { out_.Append(bytes); }
  void Copy(char byte) { out_.Append(byte); }
  // One byte for which Rewrites holds, through the rewriting table ("<" to "&lt;", a tab to
  // spaces, ...).
  void Rewrite(unsigned char byte) { out_.Append(rewrites_[rewrite_index_[byte]]); }

  void Open(RunClass run) { out_.Append(openings_[static_cast<std::size_t>(run)]); }
  void Close() { out_.Append(closing_); }
  void Run(RunClass run, std::string_view bytes) {
    Open(run);
    Copy(bytes);
    Close();
  }
  // A string's delimiting quote, as the dialect writes it.
  void Quote() { out_.Append(quote_); }

  // The line-number run for line 1, when line numbers are shown; before any source byte.
  void BeginText();
  // A CR LF at the top level or inside a string: the break text, then the next line-number run
  // when line numbers are shown. True when the LF was consumed with it; otherwise the LF stays
  // in the source and is copied as an ordinary byte.
  bool LineBreak();
  // A CR LF inside a block comment. Bulletin boards get the comment's run closed around the
  // line number and opened again after it, HTML nests the number inside the run.
  bool LineBreakInBlockComment();

  std::string Finish() { return out_.Take(); }

 private:
  void LineNumberRun();
  void BuildRewrites(MarkupDialect dialect, const ConversionSettings& settings);
  // Returns the number of lines.
  std::uint64_t BuildLineNumbers(const ConversionSettings& settings, std::string_view source);

  MarkupDialect dialect_;
  bool show_line_numbers_;
  OutputBuffer out_;
  std::array<std::string, static_cast<std::size_t>(RunClass::Count)> openings_;
  std::string closing_;
  std::string quote_;
  std::string break_text_;
  std::array<std::uint8_t, 256> rewrite_index_{};  // 0: copied as it is
  std::array<std::string, 5> rewrites_;
  std::string line_number_tail_;  // closing and indent after the digits
  std::string line_digits_;       // the next number, zero padded to the width of the count
};

}  // namespace tintra
