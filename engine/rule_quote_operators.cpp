// Quote operators: a name, then one part or two between delimiters of the text's choosing,
// then flags.
#include "engine/rule_scanner.h"

namespace tintra::rule_scanning {

const ByteSet& RuleScanner::QuoteSet(char closer) {
  std::unique_ptr<ByteSet>& set = quote_sets_[static_cast<unsigned char>(closer)];
  if (!set) {
    std::vector<unsigned char> stops{static_cast<unsigned char>(closer), '\\'};
    for (char open : {'(', '[', '{', '<'}) {
      if (BracketPartner(open) == closer) stops.push_back(static_cast<unsigned char>(open));
    }
    set = std::make_unique<ByteSet>(writer_.StretchKinds(stops, nullptr));
  }
  return *set;
}

// One part of a quote: from its delimiter at `at` to its closer, nested brackets counted.
const char* RuleScanner::QuotedPart(const char* at) {
  const char open = *at;
  EmitByte(at++);
  return QuotedBody(at, open, BracketPartner(open));
}

// The text of a part up to and with its closer; `open` nests when it differs from `closer`.
const char* RuleScanner::QuotedBody(const char* at, char open, char closer) {
  const ByteSet& stops = QuoteSet(closer);
  std::size_t depth = 1;
  while (true) {
    at = writer_.Expand(at, end_, stops);
    if (at == end_) return at;
    if (writer_.SecondOfPair(at)) {
      writer_.Copy(*at++);
    } else if (*at == closer) {  // before escapes: a backslash delimiter escapes nothing
      EmitByte(at++);
      if (--depth == 0) return at;
    } else if (*at == '\\') {
      at = Escaped(at);
    } else if (*at == open) {
      EmitByte(at++);
      ++depth;
    } else if (*at == '\r') {
      at = CarriageReturn<&MarkupWriter::LineBreak>(at);
    } else {
      EmitByte(at++);
    }
  }
}

// A quote operator's name, its part or parts, and its flags, as one string.
const char* RuleScanner::QuoteLiteral(const char* at, std::size_t name_length, std::size_t form) {
  const QuoteForm& quote = rules_.quotes[form];
  writer_.Open(RunClass::Quotation);
  Emit(at, name_length);
  const char open = at[name_length];
  at = QuotedPart(at + name_length);
  if (quote.two_parts && at < end_) {
    if (BracketPartner(open) == open) {
      at = QuotedBody(at, open, open);
    } else {
      // s{a} {b}: blanks, then the second part's own delimiter.
      const char* next = at;
      while (next < end_ && (*next == ' ' || *next == '\t')) ++next;
      if (next < end_ && IsQuoteDelimiter(*next) && !writer_.SecondOfPair(next)) {
        Emit(at, static_cast<std::size_t>(next - at));
        at = QuotedPart(next);
      }
    }
  }
  if (quote.flags) {
    const char* flags = at;
    while (flags < end_ && ((*flags >= 'a' && *flags <= 'z') || (*flags >= 'A' && *flags <= 'Z')))
      ++flags;
    Emit(at, static_cast<std::size_t>(flags - at));
    at = flags;
  }
  writer_.Close();
  return at;
}

}  // namespace tintra::rule_scanning
