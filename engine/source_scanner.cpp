#include "engine/source_scanner.h"

#include <cstdint>

#include "engine/word_bytes.h"

namespace tintra {

SourceScanner::SourceScanner(std::string_view text, MarkupWriter& writer,
                             const SyntaxTables& tables, unsigned char comment_lead)
    : begin_(text.data()),
      end_(text.data() + text.size()),
      writer_(writer),
      tables_(tables),
      comment_lead_(comment_lead),
      next_report_(writer.Sink() ? MarkupSink::kPassedSourceStep : SIZE_MAX) {
  top_level_ = writer_.StretchKinds({'"', comment_lead}, true);
  line_comment_ = StopsAt({});
  string_ = StopsAt({'"'});
}

void SourceScanner::ReportProgress(const char* at) {
  const auto offset = static_cast<std::size_t>(at - begin_);
  writer_.Sink()->PassedSource(offset);
  next_report_ = offset + MarkupSink::kPassedSourceStep;
}

// A quote right after a backslash is taken as escaped and copied; any other opens a string. A
// backslash that is the second byte of a double-byte character is part of that character.
const char* SourceScanner::QuoteAtTopLevel(const char* at) {
  if (at > begin_ && at[-1] == '\\' && !writer_.SecondOfPair(at - 1)) {
    writer_.Copy('"');
    return at + 1;
  }
  return QuotedString(at);
}

// Inside a string the next quote closes it whatever precedes it; line breaks keep it open.
const char* SourceScanner::QuotedString(const char* at) {
  writer_.Open(RunClass::Quotation);
  writer_.Quote();
  ++at;
  while (true) {
    at = writer_.Expand(at, end_, string_);
    if (at == end_) break;
    if (*at == '"') {
      writer_.Quote();
      writer_.Close();
      return at + 1;
    }
    at = CarriageReturn<&MarkupWriter::LineBreak>(at);
  }
  writer_.Close();  // unterminated: closed at the end of the text, no quote added
  return at;
}

const char* SourceScanner::LineComment(const char* at) {
  writer_.Open(RunClass::Comment);
  writer_.Copy(*at++);
  at = writer_.ExpandToLineEnd(at, end_, line_comment_);
  writer_.Close();
  return at;
}

}  // namespace tintra
