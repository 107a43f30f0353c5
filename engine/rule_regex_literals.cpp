// Regex literals: where an operand may stand, an opener, a body with its classes and escapes,
// a closer and its flags.
#include "engine/rule_scanner.h"

#include <algorithm>

namespace tintra::rule_scanning {

// True when the code before `at` leaves an operand to come: a line start, a byte of the
// form's `after`, or one of its words; a blank before and none after with `spaced`.
bool RuleScanner::OperandExpected(const char* at, std::size_t length,
                                  const RegexForm& regex) const {
  const char* last = at;
  while (last > begin_ && (last[-1] == ' ' || last[-1] == '\t')) --last;
  if (last == begin_ || last[-1] == '\n' || last[-1] == '\r') return true;
  --last;
  if (regex.spaced && last + 1 < at && at + length < end_ && at[length] != ' ' &&
      at[length] != '\t' && at[length] != '=' && at[length] != '\r') {
    return true;
  }
  // A second byte of a double-byte character is part of a letter, not an operator.
  if (writer_.SecondOfPair(last)) return false;
  if (!IsWordByte(last)) return regex.after[static_cast<unsigned char>(*last)];
  const char* word = last;
  while (word > begin_ && IsWordByte(word - 1) && !writer_.SecondOfPair(word - 1)) --word;
  const std::string_view before(word, static_cast<std::size_t>(last + 1 - word));
  return std::find(regex.words.begin(), regex.words.end(), before) != regex.words.end();
}

// The bytes that may change where a literal of `regex` ends: a line end, an escape, a class's
// brackets and the closer's first byte (every byte for an empty closer). The others are
// passed over alone whatever stands before them, as a double-byte character's second byte is.
std::array<bool, 256> RuleScanner::RegexStops(const RegexForm& regex) {
  std::array<bool, 256> stops{};
  if (regex.closer.empty()) stops.fill(true);
  for (const char c : {'\r', '\n', '\\', '[', ']'}) stops[static_cast<unsigned char>(c)] = true;
  if (!regex.closer.empty()) stops[static_cast<unsigned char>(regex.closer[0])] = true;
  return stops;
}

// Where the literal whose body starts at `at` ends, its flags included; null when its line
// holds no closer.
const char* RuleScanner::RegexEnd(const char* at, std::size_t form) const {
  const RegexForm& regex = rules_.regexes[form];
  // Most bytes of a line mean nothing to the literal: they are passed over by one table look
  // each, and only the bytes that may end, escape or open a class go through the steps below.
  const std::array<bool, 256>& stops = regex_stops_[form];
  bool in_class = false;
  for (const char* next = at; next < end_; ++next) {
    while (!stops[static_cast<unsigned char>(*next)] && ++next < end_) {
    }
    if (next == end_) return nullptr;
    const char c = *next;
    if (c == '\r' || c == '\n') return nullptr;
    if (writer_.SecondOfPair(next)) continue;
    if (c == '\\') {
      if (next + 1 == end_ || next[1] == '\r' || next[1] == '\n') return nullptr;
      ++next;
    } else if (in_class) {
      in_class = c != ']';
    } else if (c == '[') {
      in_class = true;
    } else if (next > at && MatchesAt(next, regex.closer, false)) {
      next += regex.closer.size();
      while (next < end_ && ((*next >= 'a' && *next <= 'z') || (*next >= 'A' && *next <= 'Z')))
        ++next;
      return next;
    }
  }
  return nullptr;
}

const char* RuleScanner::RegexLiteral(const char* at, std::size_t opener_length, std::size_t form) {
  const char* const after = RegexEnd(at + opener_length, form);
  writer_.Open(RunClass::Quotation);
  Emit(at, static_cast<std::size_t>(after - at));
  writer_.Close();
  return after;
}

}  // namespace tintra::rule_scanning
