// Holes and variables inside strings: a hole's opener and closer (its code is read by the top
// level, HoleCode in data_scanner.cpp), a sigil's name, a variable between two bytes as cmd
// reads it.
#include "engine/rule_scanner.h"

namespace tintra::rule_scanning {

// Holes inside strings inside holes: deeper than this, an opener is string text, so that no
// text can take the scanner's stack.
constexpr std::size_t kMaxHoleDepth = 32;

// A hole inside an open string run: the run closes around its code and opens again after
// it. Deeper than kMaxHoleDepth (strings in holes in strings ...), an opener is string text.
RuleScanner::HoleEnd RuleScanner::Hole(const char* at, const HoleForm& hole,
                                       const StringForm& string) {
  const std::size_t size = hole.opener.size();
  // A doubled one-byte opener stands for itself: f"{{" is a brace.
  if (size == 1 && at + 1 < end_ && at[1] == hole.opener[0]) {
    Emit(at, 2);
    return {at + 2, true};
  }
  if (hole_depth_ >= kMaxHoleDepth) {
    Emit(at, size);
    return {at + size, true};
  }
  if (!hole.code_delimiters) Emit(at, size);
  writer_.Close();
  if (hole.code_delimiters) Emit(at, size);
  ++hole_depth_;
  at = HoleCode(at + size, hole.opener.back(), hole.closer, string);
  --hole_depth_;
  if (at == end_ || IsLineBreak(at)) return {at, false};
  if (*at != hole.closer) {  // the format byte: the rest is string
    writer_.Open(RunClass::Quotation);
    return {at, true};
  }
  if (hole.code_delimiters) EmitByte(at);
  writer_.Open(RunClass::Quotation);
  if (!hole.code_delimiters) EmitByte(at);
  return {at + 1, true};
}

const ByteSet& RuleScanner::HoleSet(char open, char close, char format) {
  const std::uint32_t key = static_cast<unsigned char>(open) |
                            static_cast<std::uint32_t>(static_cast<unsigned char>(close)) << 8 |
                            static_cast<std::uint32_t>(static_cast<unsigned char>(format)) << 16;
  for (const auto& [known, set] : hole_sets_) {
    if (known == key) return *set;
  }
  std::vector<unsigned char> stops = TopLevelStops();
  for (char c : {open, close, format}) {
    if (c != 0) stops.push_back(static_cast<unsigned char>(c));
  }
  hole_sets_.emplace_back(key,
                          std::make_unique<ByteSet>(writer_.StretchKinds(stops, &word_bytes_)));
  return *hole_sets_.back().second;
}

// A sigil and the name after it: the name is code, and the sigil too for `variable_code`
// (which also takes shell's $1 and $? ...). A sigil before anything else is string text.
const char* RuleScanner::Variable(const char* at, const StringForm& string) {
  const char* end = at + 1;
  auto is_start = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  if (end < end_ && is_start(*end)) {
    while (end < end_ && IsMarkerByte(*end)) ++end;
  } else if (string.variable_code && end < end_ && *end >= '0' && *end <= '9') {
    while (end < end_ && *end >= '0' && *end <= '9') ++end;
  } else if (string.variable_code && end < end_ && std::strchr("#$?!*@-", *end) != nullptr) {
    ++end;
  } else {
    EmitByte(at);
    return at + 1;
  }
  if (!string.variable_code) EmitByte(at);
  writer_.Close();
  if (string.variable_code) EmitByte(at);
  Emit(at + 1, static_cast<std::size_t>(end - at - 1));
  writer_.Open(RunClass::Quotation);
  return end;
}

// The end of the variable whose first byte stands at `at`, or null: a name and the second
// byte (a name's bytes are ASCII, and neither a blank, a line end, either byte nor the
// string's closer: a double-byte pair cannot hide one);
// else the first byte, then a digit, a "*" or a "~", its modifiers and a digit (%1, %*,
// %~dp0); or the first byte doubled and a letter, or a "~", modifiers and a letter (%%i,
// %%~ni).
const char* RuleScanner::EnclosedVariableEnd(const char* at,
                                             const StringForm::EnclosedVariable& variable,
                                             char string_closer) const {
  const char* name = at + 1;
  while (name < end_ && *name != variable.sigil && *name != variable.closer &&
         *name != string_closer && !IsBlank(*name) && *name != '\r' && *name != '\n' &&
         static_cast<unsigned char>(*name) < 0x80) {
    ++name;
  }
  // %1%2 is two arguments: a digit first is no name's.
  const bool argument = variable.arguments && at + 1 < end_ && at[1] >= '0' && at[1] <= '9';
  if (name > at + 1 && !argument && name < end_ && *name == variable.closer) return name + 1;
  if (!variable.arguments) return nullptr;
  const char* next = at + 1;
  if (next < end_ && *next == variable.sigil) ++next;
  if (next == end_) return nullptr;
  if (*next == '*' || (*next >= '0' && *next <= '9')) return next + 1;
  const bool doubled = next > at + 1;
  auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (*next != '~') return doubled && is_letter(*next) ? next + 1 : nullptr;
  // The modifiers, then an argument's digit (%~dp0) or, doubled, the for variable's letter,
  // the last of the run (%%~ni).
  const char* after = next + 1;
  while (after < end_ && is_letter(*after)) ++after;
  if (doubled) return after > next + 1 ? after : nullptr;
  return after < end_ && *after >= '0' && *after <= '9' ? after + 1 : nullptr;
}

// A variable between two bytes, as cmd reads it, and those right after it, as code; else its
// first byte is string text.
const char* RuleScanner::EnclosedVariable(const char* at,
                                          const StringForm::EnclosedVariable& variable,
                                          const StringForm& string) {
  const char* end = EnclosedVariableEnd(at, variable, string.closer[0]);
  if (!end) {
    EmitByte(at);
    return at + 1;
  }
  writer_.Close();
  while (end) {
    Emit(at, static_cast<std::size_t>(end - at));
    at = end;
    const StringForm::EnclosedVariable* next = at < end_ ? EnclosedSigil(string, *at) : nullptr;
    end = next ? EnclosedVariableEnd(at, *next, string.closer[0]) : nullptr;
  }
  writer_.Open(RunClass::Quotation);
  return at;
}

}  // namespace tintra::rule_scanning
