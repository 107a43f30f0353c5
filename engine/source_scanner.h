// What the C/C++ and the assembly scanners have in common.
//
// Both walk the source once. A 256-entry byte set per context (top level, comment, string)
// tells which bytes need a decision; every stretch of other bytes goes to the markup writer in
// one call, which rewrites the few bytes that need it on the way. The top level knows words,
// strings and line breaks; the language supplies what happens at its comment lead byte ("/" or
// ";").
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "engine/markup_writer.h"
#include "engine/syntax_tables.h"
#include "engine/word_bytes.h"

namespace tintra {

class SourceScanner {
 public:
  SourceScanner(std::string_view text, MarkupWriter& writer, const SyntaxTables& tables,
                unsigned char comment_lead);

  // Scans the whole text; `comment(at)` handles the comment lead byte at `at` and returns the
  // position after what it consumed.
  template <typename CommentHandler>
  void Scan(CommentHandler&& comment) {
    const char* at = begin_;
    while (at < end_) {
      if (static_cast<std::size_t>(at - begin_) >= next_report_) ReportProgress(at);
      at = writer_.Expand(at, end_, top_level_);
      if (at == end_) break;
      const auto byte = static_cast<unsigned char>(*at);
      if (kWordByteTable[byte]) {
        at = writer_.SecondOfPair(at) ? SecondByte(at) : Word(at);
      } else if (byte == comment_lead_) {
        at = comment(at);
      } else if (byte == '"') {
        at = QuoteAtTopLevel(at);
      } else {
        at = CarriageReturn<&MarkupWriter::LineBreak>(at);
      }
    }
  }

  // A comment from its lead byte to the end of its line; the CR LF that ends it is left to the
  // top level. Returns the position of that CR, or the end of the text.
  const char* LineComment(const char* at);

  // The bytes that end a stretch of text inside a comment or string: CR always, and the given
  // bytes.
  ByteSet StopsAt(std::initializer_list<unsigned char> bytes) const {
    return writer_.StretchKinds(bytes);
  }

  // A CR at `at`: a line break when LF follows (written by `kLineBreak`, a writer member), a
  // plain byte otherwise. Returns the position after what was consumed.
  template <bool (MarkupWriter::*kLineBreak)()>
  const char* CarriageReturn(const char* at) {
    if (!IsLineBreak(at)) {
      writer_.Copy('\r');
      return at + 1;
    }
    return at + ((writer_.*kLineBreak)() ? 2 : 1);
  }

  bool IsLineBreak(const char* at) const { return *at == '\r' && at + 1 < end_ && at[1] == '\n'; }
  // True when `at + 1` is inside the text and holds `byte`.
  bool NextIs(const char* at, char byte) const { return at + 1 < end_ && at[1] == byte; }
  const char* end() const { return end_; }
  MarkupWriter& writer() { return writer_; }

 private:
  const char* Word(const char* at) {
    const WordMatch match = tables_.MatchWord(at, end_);
    writer_.Word(match.word_class, std::string_view(at, match.length),
                 static_cast<std::size_t>(end_ - at));
    return at + match.length;
  }
  // The second byte of a double-byte character, which a word byte may be: copied, never the
  // start of a word.
  const char* SecondByte(const char* at) {
    writer_.Copy(*at);
    return at + 1;
  }
  const char* QuoteAtTopLevel(const char* at);
  // Tells a streaming writer's sink how far the scan has come.
  void ReportProgress(const char* at);
  const char* QuotedString(const char* at);

  const char* begin_;
  const char* end_;
  MarkupWriter& writer_;
  const SyntaxTables& tables_;
  unsigned char comment_lead_;
  // The offset from which the scan next reports its progress: never without a sink.
  std::size_t next_report_;
  ByteSet top_level_{};
  ByteSet line_comment_{};
  ByteSet string_{};
};

}  // namespace tintra
