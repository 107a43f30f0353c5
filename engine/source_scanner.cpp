#include "engine/source_scanner.h"

#include "engine/word_bytes.h"

namespace tintra {

SourceScanner::SourceScanner(std::string_view text, MarkupWriter& writer,
                             const SyntaxTables& tables, unsigned char comment_lead)
    : text_(text), writer_(writer), tables_(tables) {
  top_level_ = ContentKinds({{'"', ByteKind::Quote}, {comment_lead, ByteKind::CommentLead}});
  for (int byte = 0; byte < 256; ++byte) {
    if (IsWordChar(static_cast<unsigned char>(byte))) top_level_[byte] = ByteKind::Word;
  }
  line_comment_ = ContentKinds({});
  string_ = ContentKinds({{'"', ByteKind::Quote}});
}

ByteKinds SourceScanner::ContentKinds(
    std::initializer_list<std::pair<unsigned char, ByteKind>> stops) const {
  ByteKinds kinds;
  for (int byte = 0; byte < 256; ++byte) {
    kinds[byte] =
        writer_.Rewrites(static_cast<unsigned char>(byte)) ? ByteKind::Rewritten : ByteKind::Plain;
  }
  kinds['\r'] = ByteKind::CarriageReturn;
  for (const auto& [byte, kind] : stops) kinds[byte] = kind;
  return kinds;
}

// Bytes that stop the top-level bulk copy, other than the comment lead.
std::size_t SourceScanner::TopLevelByte(std::size_t at) {
  switch (top_level_[ByteAt(at)]) {
    case ByteKind::Word:
      return Word(at);
    case ByteKind::Quote:
      return QuoteAtTopLevel(at);
    case ByteKind::CarriageReturn:
      return CarriageReturn(at, &MarkupWriter::LineBreak);
    default:
      writer_.Rewrite(ByteAt(at));
      return at + 1;
  }
}

std::size_t SourceScanner::Word(std::size_t at) {
  std::size_t end = at + 1;
  while (end < text_.size() && top_level_[ByteAt(end)] == ByteKind::Word) ++end;
  const std::string_view word = text_.substr(at, end - at);
  switch (tables_.ClassifyWord(word)) {
    case WordClass::Keyword:
      writer_.Run(RunClass::Keyword, word);
      break;
    case WordClass::Macro:
      writer_.Run(RunClass::Macro, word);
      break;
    case WordClass::Register:
      writer_.Run(RunClass::Register, word);
      break;
    case WordClass::None:
      writer_.Copy(word);
      break;
  }
  return end;
}

// A quote right after a backslash is taken as escaped and copied; any other opens a string.
std::size_t SourceScanner::QuoteAtTopLevel(std::size_t at) {
  if (at > 0 && text_[at - 1] == '\\') {
    writer_.Copy('"');
    return at + 1;
  }
  return QuotedString(at);
}

// Inside a string the next quote closes it whatever precedes it; line breaks keep it open.
std::size_t SourceScanner::QuotedString(std::size_t at) {
  writer_.Open(RunClass::Quotation);
  writer_.Quote();
  ++at;
  while (true) {
    at = CopyPlain(at, string_);
    if (at == text_.size()) break;
    switch (string_[ByteAt(at)]) {
      case ByteKind::Quote:
        writer_.Quote();
        writer_.Close();
        return at + 1;
      case ByteKind::CarriageReturn:
        at = CarriageReturn(at, &MarkupWriter::LineBreak);
        break;
      default:
        writer_.Rewrite(ByteAt(at++));
        break;
    }
  }
  writer_.Close();  // unterminated: closed at the end of the text, no quote added
  return at;
}

std::size_t SourceScanner::LineComment(std::size_t at) {
  writer_.Open(RunClass::Comment);
  writer_.Copy(text_[at++]);
  while (true) {
    at = CopyPlain(at, line_comment_);
    if (at == text_.size() || IsLineBreak(at)) break;
    // A lone CR is part of the comment; so is every rewritten byte.
    if (line_comment_[ByteAt(at)] == ByteKind::CarriageReturn) {
      writer_.Copy('\r');
    } else {
      writer_.Rewrite(ByteAt(at));
    }
    ++at;
  }
  writer_.Close();
  return at;
}

std::size_t SourceScanner::CarriageReturn(std::size_t at, bool (MarkupWriter::*line_break)()) {
  if (!IsLineBreak(at)) {
    writer_.Copy('\r');
    return at + 1;
  }
  return at + ((writer_.*line_break)() ? 2 : 1);
}

}  // namespace tintra
