// Blocks of text: an indicator at the end of a key's line, and the lines indented past the key
// that follow it.
#include "engine/rule_scanner.h"

namespace tintra::rule_scanning {

// The start of the line that holds `at`.
const char* RuleScanner::LineBegin(const char* at) const {
  while (at > begin_ && at[-1] != '\n') --at;
  return at;
}

// When a block of text opens at the indicator [at, at + length): the indent its lines must
// pass. The indicator must end its line, but for its digits, "+" and "-", blanks and a
// comment, and stand first on its line or after a byte of the form's `after`. The lines
// belong to the key of the indicator's line: past "- " and "? " items, the first byte before
// the indicator; with none, the last such item, or the indicator's own line start.
std::optional<std::ptrdiff_t> RuleScanner::BlockTextParent(const char* at,
                                                           std::size_t length) const {
  const char* next = at + length;
  while (next < end_ && ((*next >= '0' && *next <= '9') || *next == '+' || *next == '-')) {
    ++next;
  }
  const char* rest = next;
  while (rest < end_ && IsBlank(*rest)) ++rest;
  if (rest < end_ && *rest != '\r' && !(rest > next && LineCommentAt(rest))) return {};
  const char* last = at;
  while (last > begin_ && IsBlank(last[-1])) --last;
  const bool first = last == begin_ || last[-1] == '\n';
  if (!first && (writer_.SecondOfPair(last - 1) ||
                 !rules_.block_text.after[static_cast<unsigned char>(last[-1])])) {
    return {};
  }
  const char* const line = LineBegin(at);
  const char* key = line;
  while (key < at && IsBlank(*key)) ++key;
  const char* item = nullptr;
  while (key + 1 < at && (*key == '-' || *key == '?') && IsBlank(key[1])) {
    item = key;
    key += 2;
    while (key < at && IsBlank(*key)) ++key;
  }
  if (key < at) return key - line;
  if (item) return item - line;
  return key - line - 1;
}

// The indicator and its digits and signs, as code; the block's lines follow its line.
const char* RuleScanner::BlockTextOpening(const char* at, std::size_t length) {
  block_text_parent_ = *BlockTextParent(at, length);
  block_text_pending_ = true;
  const char* next = at + length;
  while (next < end_ && ((*next >= '0' && *next <= '9') || *next == '+' || *next == '-')) {
    ++next;
  }
  Emit(at, static_cast<std::size_t>(next - at));
  return next;
}

// The lines of a block of text from `at`, a line start: each empty or blank line, and each
// line indented past the block's key, as it stands. Returns the start of the first line
// after them, or the text's end.
const char* RuleScanner::BlockTextLines(const char* at) {
  block_text_pending_ = false;
  while (at < end_) {
    const char* first = at;
    while (first < end_ && IsBlank(*first)) ++first;
    if (first < end_ && *first != '\r' && first - at <= block_text_parent_) break;
    at = writer_.ExpandToLineEnd(at, end_, to_line_end_);
    if (at == end_) break;
    at = NextLine(at);
  }
  return at;
}

}  // namespace tintra::rule_scanning
