// Argument lists: after a command's name, the arguments between brackets, each a listed word,
// a string with holes of code, or a comment or string of its own.
#include "engine/rule_scanner.h"

#include <algorithm>

namespace tintra::rule_scanning {

// True when a word ends right before `at`, or before the blanks there: a command's name.
bool RuleScanner::WordBefore(const char* at) const {
  const char* last = at;
  while (last > begin_ && IsBlank(last[-1])) --last;
  return last > begin_ && !writer_.SecondOfPair(last - 1) && IsWordByte(last - 1);
}

// Between the arguments of a list the stretch stops at every byte but a blank.
const ByteSet& RuleScanner::ArgumentBlanks() {
  if (!argument_blanks_) {
    std::vector<unsigned char> non_blanks;
    for (unsigned byte = 0; byte < 256; ++byte) {
      if (byte != ' ' && byte != '\t') non_blanks.push_back(static_cast<unsigned char>(byte));
    }
    argument_blanks_ = std::make_unique<ByteSet>(writer_.StretchKinds(non_blanks, nullptr));
  }
  return *argument_blanks_;
}

// An argument list from its opener at `at` to its matching closer, or to the text's end.
const char* RuleScanner::ArgumentList(const char* at) {
  const ByteSet& blanks = ArgumentBlanks();
  const ArgumentListForm& list = rules_.arguments;
  EmitByte(at++);
  std::size_t depth = 1;
  while (true) {
    at = writer_.Expand(at, end_, blanks);
    if (at == end_) return at;
    if (writer_.SecondOfPair(at)) {
      at = UnquotedArgument(at);
    } else if (*at == list.closer) {
      EmitByte(at++);
      if (--depth == 0) return at;
    } else if (*at == list.opener) {
      EmitByte(at++);
      ++depth;
    } else if (*at == '\r') {
      at = CarriageReturn<&MarkupWriter::LineBreak>(at);
    } else if (*at == '\n') {
      EmitByte(at++);
    } else if (const std::size_t hole = ArgumentHoleAt(at); hole > 0) {
      at = UnquotedArgument(at);
    } else if (const char* after =
                   opener_first_[static_cast<unsigned char>(*at)] ? Opened(at) : nullptr) {
      at = after;
    } else {
      at = UnquotedArgument(at);
    }
  }
}

// The length of the argument hole's opener at `at`, or 0.
std::size_t RuleScanner::ArgumentHoleAt(const char* at) const {
  for (const std::string& hole : rules_.arguments.holes) {
    if (MatchesAt(at, hole, false)) return hole.size();
  }
  return 0;
}

// Where the unquoted argument that starts at `at` ends: at a blank, a line end, a bracket of
// the list or an opener (a comment, a string); an escape takes the byte after it along.
const char* RuleScanner::UnquotedEnd(const char* at) const {
  const ArgumentListForm& list = rules_.arguments;
  while (at < end_) {
    const char c = *at;
    if (writer_.SecondOfPair(at)) {
      ++at;
    } else if (c == '\\') {
      at += at + 1 < end_ && at[1] != '\r' && at[1] != '\n' ? 2 : 1;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == list.opener ||
               c == list.closer ||
               (opener_first_[static_cast<unsigned char>(c)] && ArgumentHoleAt(at) == 0 &&
                OpensAt(at))) {
      return at;
    } else {
      ++at;
    }
  }
  return at;
}

// An unquoted argument: a whole listed word in its colour, else a string around its holes.
const char* RuleScanner::UnquotedArgument(const char* at) {
  const char* const end = UnquotedEnd(at);
  if (end == at) {  // an opener that did not open: one byte of code
    EmitByte(at);
    return at + 1;
  }
  if (IsWordByte(at) && WordEnd(at) == end) {
    const std::string_view word(at, static_cast<std::size_t>(end - at));
    WordClass word_class = FindWordByBytes(at).word_class;
    if (word_class != WordClass::None && rules_.arguments.exact_words) {
      word_class = ExactClass(word);
    }
    if (word_class != WordClass::None) {
      writer_.Word(word_class, word, static_cast<std::size_t>(end_ - at));
      return end;
    }
  }
  const char* piece = at;
  for (const char* next = at; next < end;) {
    // A hole whose opener the argument's end cuts (an opener such as "{-" starting inside
    // "${") is text: the argument ends where that opener begins.
    const std::size_t hole = writer_.SecondOfPair(next) ? 0 : ArgumentHoleAt(next);
    if (hole == 0 || hole > static_cast<std::size_t>(end - next)) {
      next += *next == '\\' && next + 1 < end ? 2 : 1;
      continue;
    }
    ArgumentText(piece, next);
    next = ArgumentHole(next, hole, end);
    piece = next;
  }
  ArgumentText(piece, end);
  return end;
}

// A piece of an unquoted argument between its holes, as a string when it is not empty.
void RuleScanner::ArgumentText(const char* at, const char* end) {
  if (at == end) return;
  writer_.Open(RunClass::Quotation);
  Emit(at, static_cast<std::size_t>(end - at));
  writer_.Close();
}

// A hole's code from its opener at `at` to its partner, pairs counted, within `end`; its
// listed words keep their colour.
const char* RuleScanner::ArgumentHole(const char* at, std::size_t opener_length, const char* end) {
  const char open = at[opener_length - 1];
  const char close = BracketPartner(open);
  Emit(at, opener_length);
  at += opener_length;
  std::size_t depth = 0;
  while (at < end) {
    if (!writer_.SecondOfPair(at) && IsWordByte(at)) {
      const FoundWord found = FindWordByBytes(at);
      const char* word_end = std::min(found.end, end);
      const std::string_view word(at, static_cast<std::size_t>(word_end - at));
      writer_.Word(word_end == found.end ? found.word_class : WordClass::None, word,
                   static_cast<std::size_t>(end_ - at));
      at = word_end;
      continue;
    }
    const char c = *at;
    EmitByte(at++);
    if (c == open) {
      ++depth;
    } else if (c == close && depth-- == 0) {
      break;
    }
  }
  return at;
}

}  // namespace tintra::rule_scanning
