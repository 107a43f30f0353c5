// Heredocs: an opener and its marker on one line, the text from the next line to the line
// that holds the marker alone.
#include "engine/rule_scanner.h"

namespace tintra::rule_scanning {

// The marker after a heredoc's opener: an indent byte, blanks where allowed, then a word that
// may be quoted or follow a backslash.
HeredocStart RuleScanner::ReadHeredoc(const char* at, const HeredocForm& form) const {
  HeredocStart start;
  start.indented = form.indented;
  if (at < end_ && form.indent.find(*at) != std::string::npos) {
    start.indented = true;
    ++at;
  }
  if (form.blanks) {
    while (at < end_ && (*at == ' ' || *at == '\t')) ++at;
  }
  char quote = 0;
  if (at < end_ && (*at == '\'' || *at == '"')) {
    quote = *at++;
  } else if (at < end_ && *at == '\\') {
    ++at;
  }
  const char* const word = at;
  if (at == end_ || !(IsMarkerByte(*at) && !(*at >= '0' && *at <= '9'))) return {};
  while (at < end_ && IsMarkerByte(*at)) ++at;
  start.marker = {word, static_cast<std::size_t>(at - word)};
  if (quote != 0) {
    if (at == end_ || *at != quote) return {};
    ++at;
  }
  start.end = at;
  return start;
}

// The opener and its marker, as a string; the text follows at the end of the line.
const char* RuleScanner::HeredocOpening(const char* at, std::size_t form) {
  const HeredocForm& heredoc = rules_.heredocs[form];
  const HeredocStart start = ReadHeredoc(at + heredoc.opener.size(), heredoc);
  pending_.push_back({std::string(start.marker), start.indented, heredoc.trail});
  writer_.Open(RunClass::Quotation);
  Emit(at, static_cast<std::size_t>(start.end - at));
  writer_.Close();
  return start.end;
}

// Where the heredoc's marker ends when the line from `at` ends the heredoc, else null: the
// marker alone (after blanks when it may be indented; before other code when it may trail).
const char* RuleScanner::HeredocEnd(const char* at, const PendingHeredoc& heredoc) const {
  if (heredoc.indented) {
    while (at < end_ && (*at == ' ' || *at == '\t')) ++at;
  }
  if (!MatchesAt(at, heredoc.marker, false)) return nullptr;
  at += heredoc.marker.size();
  if (at == end_ || IsLineBreak(at) || (heredoc.trail && !IsMarkerByte(*at))) return at;
  return nullptr;
}

// The texts of the heredocs opened on the line before `at`, one after the other, each to its
// ending line; the rest of the last ending line is left to the top level.
const char* RuleScanner::HeredocTexts(const char* at) {
  const std::vector<PendingHeredoc> heredocs = std::move(pending_);
  pending_.clear();
  for (std::size_t i = 0; i < heredocs.size() && at < end_; ++i) {
    if (i > 0) {
      // Code after an ending marker (EOT;): the next heredoc waits for the end of this line.
      if (!IsLineBreak(at)) {
        pending_.assign(heredocs.begin() + static_cast<std::ptrdiff_t>(i), heredocs.end());
        return at;
      }
      at = NextLine(at);
    }
    writer_.Open(RunClass::Quotation);
    while (at < end_) {
      if (const char* marker_end = HeredocEnd(at, heredocs[i])) {
        Emit(at, static_cast<std::size_t>(marker_end - at));
        at = marker_end;
        break;
      }
      at = writer_.ExpandToLineEnd(at, end_, to_line_end_);
      if (at == end_) break;
      at = NextLine(at);
    }
    writer_.Close();
  }
  return at;
}

}  // namespace tintra::rule_scanning
