// Settings lines: a section header alone on its line, or a key, its separator and its value.
#include "engine/rule_scanner.h"

namespace tintra::rule_scanning {

// The first CR from `at` (a lone CR too, which the top level writes), or the text's end.
const char* RuleScanner::LineEndFrom(const char* at) const {
  const void* cr = std::memchr(at, '\r', static_cast<std::size_t>(end_ - at));
  return cr ? static_cast<const char*>(cr) : end_;
}

// A settings file's line from its start: a section header alone on it, coloured as a
// keyword, or a key and its value, the value as a string; anything else is left to the top
// level, as is the rest of the line after what this writes.
const char* RuleScanner::SettingsLine(const char* at) {
  const SettingsLines& settings = rules_.settings;
  const bool continues = settings.continued && value_goes_on_;
  value_goes_on_ = false;
  const char* first = at;
  while (first < end_ && (*first == ' ' || *first == '\t')) ++first;
  const char* const line_end = LineEndFrom(first);
  if (first == line_end || LineCommentAt(first)) return at;
  if (continues) return Value(at, first, line_end);
  if (!settings.header_opener.empty() && MatchesAt(first, settings.header_opener, false)) {
    if (const char* header_end = HeaderEnd(first, line_end)) {
      Emit(at, static_cast<std::size_t>(first - at));
      writer_.Open(RunClass::Keyword);
      Emit(first, static_cast<std::size_t>(header_end - first));
      writer_.Close();
      return header_end;
    }
  }
  const char* separator = first;
  while (separator < line_end && (settings.separators.find(*separator) == std::string::npos ||
                                  writer_.SecondOfPair(separator))) {
    ++separator;
  }
  if (separator == line_end) return at;
  const char* value = separator + 1;
  while (value < line_end && (*value == ' ' || *value == '\t')) ++value;
  return Value(at, value, line_end);
}

// The line from `at` with the value that starts at `value`: what stands before it as code,
// the value as a string up to a comment that may stand there (a comment marker inside quotes
// is part of it: a = "b ; c") and before its trailing blanks; the rest is left to the top
// level.
const char* RuleScanner::Value(const char* at, const char* value, const char* line_end) {
  const char* value_end = value;
  while (value_end < line_end && !LineCommentAt(value_end)) {
    if (*value_end == '"' || *value_end == '\'') {
      const char* closer = value_end + 1;
      while (closer < line_end && *closer != *value_end) ++closer;
      if (closer < line_end) value_end = closer;
    }
    ++value_end;
  }
  while (value_end > value && (value_end[-1] == ' ' || value_end[-1] == '\t')) --value_end;
  if (rules_.settings.continued && value_end == line_end && value_end > value &&
      value_end[-1] == '\\' && !writer_.SecondOfPair(value_end - 1)) {
    // The backslash that carries the value on to the next line is code.
    value_goes_on_ = true;
    --value_end;
    while (value_end > value && (value_end[-1] == ' ' || value_end[-1] == '\t')) --value_end;
  }
  Emit(at, static_cast<std::size_t>(value - at));
  if (value_end == value) return value;
  writer_.Open(RunClass::Quotation);
  Emit(value, static_cast<std::size_t>(value_end - value));
  writer_.Close();
  return value_end;
}

// The end of a section header's closer when only blanks, and maybe a comment, follow it on
// its line, else null.
const char* RuleScanner::HeaderEnd(const char* at, const char* line_end) const {
  const std::string& closer = rules_.settings.header_closer;
  for (const char* next = at + rules_.settings.header_opener.size(); next < line_end; ++next) {
    if (writer_.SecondOfPair(next) || !MatchesAt(next, closer, false)) continue;
    const char* after = next + closer.size();
    const char* rest = after;
    while (rest < line_end && (*rest == ' ' || *rest == '\t')) ++rest;
    if (rest == line_end || LineCommentAt(rest)) return after;
  }
  return nullptr;
}

}  // namespace tintra::rule_scanning
