// What the C/C++ and the assembly scanners have in common.
//
// Both walk the source once. A 256-entry table per context (top level, comment, string) tells
// which bytes need a decision; every stretch of other bytes is handed to the markup writer in
// one piece. The top level knows words, rewritten bytes, strings and line breaks; the language
// supplies what happens at its comment lead byte ("/" or ";").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/markup_writer.h"
#include "engine/syntax_tables.h"

namespace tintra {

enum class ByteKind : std::uint8_t {
  Plain,
  Word,
  Rewritten,
  CarriageReturn,
  Quote,
  CommentLead,
  Star
};
using ByteKinds = std::array<ByteKind, 256>;

class SourceScanner {
 public:
  SourceScanner(std::string_view text, MarkupWriter& writer, const SyntaxTables& tables,
                unsigned char comment_lead);

  // Scans the whole text; `comment(at)` handles the comment lead byte at `at` and returns the
  // index after what it consumed.
  template <typename CommentHandler>
  void Scan(CommentHandler&& comment) {
    std::size_t at = 0;
    while (at < text_.size()) {
      at = CopyPlain(at, top_level_);
      if (at == text_.size()) break;
      at = top_level_[ByteAt(at)] == ByteKind::CommentLead ? comment(at) : TopLevelByte(at);
    }
  }

  // A comment from its lead byte to the end of its line; the CR LF that ends it is left to the
  // top level. Returns the index of that CR, or the end of the text.
  std::size_t LineComment(std::size_t at);

  // A table for text inside a comment or string: CR and the rewritten bytes always stop the
  // bulk copy, and so do the given bytes.
  ByteKinds ContentKinds(std::initializer_list<std::pair<unsigned char, ByteKind>> stops) const;

  // Copies the bytes from `at` on that `kinds` calls plain; returns the first other index.
  std::size_t CopyPlain(std::size_t at, const ByteKinds& kinds) {
    std::size_t end = at;
    while (end < text_.size() && kinds[ByteAt(end)] == ByteKind::Plain) ++end;
    if (end != at) writer_.Copy(text_.substr(at, end - at));
    return end;
  }

  // A CR at `at`: a line break when LF follows (written by `line_break`, a writer member), a
  // plain byte otherwise. Returns the index after what was consumed.
  std::size_t CarriageReturn(std::size_t at, bool (MarkupWriter::*line_break)());

  bool IsLineBreak(std::size_t at) const {
    return text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n';
  }
  unsigned char ByteAt(std::size_t at) const { return static_cast<unsigned char>(text_[at]); }
  std::size_t size() const { return text_.size(); }
  MarkupWriter& writer() { return writer_; }

 private:
  std::size_t TopLevelByte(std::size_t at);
  std::size_t Word(std::size_t at);
  std::size_t QuoteAtTopLevel(std::size_t at);
  std::size_t QuotedString(std::size_t at);

  std::string_view text_;
  MarkupWriter& writer_;
  const SyntaxTables& tables_;
  ByteKinds top_level_;
  ByteKinds line_comment_;
  ByteKinds string_;
};

}  // namespace tintra
