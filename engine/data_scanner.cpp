// One pass over the text. The top level stops at every word byte, at every byte that may begin
// a comment or string, and at CR; everything between goes to the writer as one stretch. Inside a
// comment or string the stretch stops only at the first byte of its closer (and of a nested
// opener), at its escape's first byte, at the byte that may carry a one-line string on and at
// CR. Every stop first asks whether the byte is the second of a double-byte character: such a
// byte is part of its character and means nothing on its own.
// The rule kinds that few lines use live in files of their own (rule_scanner.h names them).
#include "engine/data_scanner.h"

#include "engine/rule_scanner.h"
#include "engine/swar.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tintra {
namespace rule_scanning {
namespace {

// The closer of a levelled opener: "]", as many "=" as the opener holds beyond its own, "]".
std::string LevelledCloser(std::string_view opened, std::string_view opener) {
  const auto level =
      std::count(opened.begin(), opened.end(), '=') - std::count(opener.begin(), opener.end(), '=');
  return "]" + std::string(static_cast<std::size_t>(level), '=') + "]";
}

}  // namespace

// The members that only this file calls are defined inline, so that the compiler weighs them
// for inlining as it weighs a member defined inside its class.

inline void RuleScanner::Scan() {
  if (words_looked_at_) {
    ScanFrom<true>(begin_);
  } else {
    ScanFrom<false>(begin_);
  }
}

// The top level, with words that their neighbours may colour (kLookedAt) or not, so that a
// language without such rules pays nothing for them.
// Each form its own function, so that neither shapes the other's code.
template <bool kLookedAt>
void RuleScanner::ScanFrom(const char* at) {
  if (settings_lines_) at = SettingsLine(at);
  while (at < end_) {
    if (at >= next_report_) ReportProgress(at);
    at = writer_.Expand(at, end_, top_level_);
    if (at == end_) break;
    at = AtTopLevelStop<kLookedAt>(at);
  }
}

inline void RuleScanner::ReportProgress(const char* at) {
  const auto offset = static_cast<std::size_t>(at - begin_);
  writer_.Sink()->PassedSource(offset);
  next_report_ = ReportPoint(offset + MarkupSink::kPassedSourceStep);
}

// A string's opener or closer: most are one quote, written without the stretch loop.
inline void RuleScanner::EmitDelimiter(const char* at, std::size_t length) {
  if (length == 1) {
    EmitByte(at);
  } else {
    Emit(at, length);
  }
}

// A top-level byte that opened nothing: a call, so that the top level's loop stays small.
void RuleScanner::EmitUnopened(const char* at) {
  EmitByte(at);
}

template <bool kLookedAt>
inline const char* RuleScanner::AtTopLevelStop(const char* at) {
  if (writer_.SecondOfPair(at)) {
    writer_.Copy(*at);
    return at + 1;
  }
  const auto byte = static_cast<unsigned char>(*at);
  if (word_bytes_[byte]) {
    const FoundWord found = FindWord(at);
    // A word opens something only when an opener starts with its first byte and either that
    // opener is made of word bytes or the word is a prefix glued to an opener after it.
    if (opener_first_[byte] &&
        (word_led_[byte] ||
         (found.end < end_ && opener_first_[static_cast<unsigned char>(*found.end)]))) {
      if (const char* after = Opened(at)) return after;
    }
    const std::string_view word(at, static_cast<std::size_t>(found.end - at));
    if constexpr (kLookedAt) return LookedAtWord(word, found.word_class);
    writer_.Word(found.word_class, word, static_cast<std::size_t>(end_ - at));
    return found.end;
  }
  if (opener_first_[byte]) {
    if (const char* after = Opened(at)) return after;
  }
  if (byte == '\r') {
    // Whether the next line may go on with something first, then whether this is a break:
    // the usual line, with nothing pending, looks at its CR LF once, where it is written.
    if (line_starts_read_ && (!pending_.empty() || settings_lines_ || block_text_pending_) &&
        IsLineBreak(at)) {
      return LineStart(NextLine(at));
    }
    return CarriageReturn<&MarkupWriter::LineBreak>(at);
  }
  EmitUnopened(at);
  return at + 1;
}

// A line start where something that the line before opened may go on: a heredoc's text, a
// block of text, then a settings line.
const char* RuleScanner::LineStart(const char* at) {
  if (!pending_.empty()) return HeredocTexts(at);
  if (block_text_pending_) at = BlockTextLines(at);
  return settings_lines_ ? SettingsLine(at) : at;
}

// The code escape and the byte after it, which opens nothing; a line break or the first byte
// of a character of several is left to the top level.
inline const char* RuleScanner::CodeEscape(const char* at) {
  const bool single = at + 1 < end_ && at[1] != '\r' && static_cast<unsigned char>(at[1]) < 0x80;
  Emit(at, single ? 2 : 1);
  return at + (single ? 2 : 1);
}

// True when a line comment may open at `at`: a settings value or a block text's indicator
// ends before it.
bool RuleScanner::LineCommentAt(const char* at) const {
  for (std::size_t i = 0; i < rules_.line_comments.size(); ++i) {
    const LineCommentForm& form = rules_.line_comments[i];
    const bool word_like = line_comment_words_[i];
    if (MatchesAt(at, form.marker, word_like && !rules_.case_sensitive) &&
        LineCommentStands(at, form, form.marker.size(), word_like)) {
      return true;
    }
  }
  return false;
}

// Where a line comment's marker, found at `at`, opens its comment: the marker's place, the
// byte before it, and the whole word of a marker that is one ("REM x", not "REMARK"). The
// top level and the settings lines both ask here, so they never disagree.
inline bool RuleScanner::LineCommentStands(const char* at, const LineCommentForm& form,
                                           std::size_t length, bool word_like) const {
  return PlaceAllows(at, form) && !AfterRefusedByte(at, form) &&
         (!word_like || form.any_after || at + length == end_ || !IsWordByte(at + length));
}

// Right after a byte of the form's `not_after` (Perl's "$#") the marker is code.
inline bool RuleScanner::AfterRefusedByte(const char* at, const LineCommentForm& form) const {
  return !form.not_after.empty() && at > begin_ && !writer_.SecondOfPair(at - 1) &&
         form.not_after.find(at[-1]) != std::string::npos;
}

// True when a string with an `after` set may open at `at`: the first of its line, or after
// one of those bytes.
// True when the byte right before `at` makes a string opener there code (a transpose).
inline bool RuleScanner::FollowsCode(const char* at, const StringForm& string) const {
  if (at == begin_ || writer_.SecondOfPair(at - 1)) return false;
  return string.not_after[static_cast<unsigned char>(at[-1])] ||
         (string.not_after_word && IsWordByte(at - 1));
}

// True when the first non-blank byte from `at`, after an opener, makes the opener code.
inline bool RuleScanner::PrecedesCode(const char* at, const StringForm& string) const {
  while (at < end_ && IsBlank(*at)) ++at;
  return at < end_ && string.not_before[static_cast<unsigned char>(*at)];
}

inline bool RuleScanner::StringPlaceAllows(const char* at, const StringForm& string) const {
  const char* last = at;
  while (last > begin_ && (last[-1] == ' ' || last[-1] == '\t')) --last;
  if (last == begin_ || last[-1] == '\n') return true;
  return !writer_.SecondOfPair(last - 1) && string.after[static_cast<unsigned char>(last[-1])];
}

inline RunClass RuleScanner::RunOfList(WordClass word_class) {
  switch (word_class) {
    case WordClass::Macro:
      return RunClass::Macro;
    case WordClass::Register:
      return RunClass::Register;
    default:
      return RunClass::Keyword;
  }
}

// The comment or string that opens at `at`, written; null when none does.
const char* RuleScanner::Opened(const char* at) {
  const OpenerMatch match = MatchOpener(at);
  if (!match.opener) return nullptr;
  switch (match.opener->kind) {
    case OpenerKind::Line:
      return LineComment(at, match.length);
    case OpenerKind::Block:
      return BlockComment(at, match.length, match.opener->form);
    case OpenerKind::String:
      return QuotedString(at, match.length, match.opener->form);
    case OpenerKind::Regex:
      return RegexLiteral(at, match.length, match.opener->form);
    case OpenerKind::Heredoc:
      return HeredocOpening(at, match.opener->form);
    case OpenerKind::Quote:
      return QuoteLiteral(at, match.length, match.opener->form);
    case OpenerKind::Escape:
      return CodeEscape(at);
    case OpenerKind::Symbol:
      writer_.Open(RunClass::Quotation);
      Emit(at, match.length);
      writer_.Close();
      return at + match.length;
    case OpenerKind::Mark:
      writer_.Open(RunOfList(rules_.word_marks[match.opener->form].word_class));
      Emit(at, match.length);
      writer_.Close();
      return at + match.length;
    case OpenerKind::BlockText:
      return BlockTextOpening(at, match.length);
    case OpenerKind::Arguments:
      return ArgumentList(at);
  }
  return nullptr;
}

inline bool RuleScanner::PlaceAllows(const char* at, const LineCommentForm& form) const {
  const MarkerPlace place = form.place;
  if (place == MarkerPlace::Anywhere || at == begin_ || at[-1] == '\n') return true;
  if (place == MarkerPlace::AfterBlank) return at[-1] == ' ' || at[-1] == '\t';
  return place == MarkerPlace::CommandStart && CommandStartsAt(at, form);
}

// True when only blanks stand between `at` and its line's start or a byte that separates
// commands (one the code escape takes, "\\;", separates nothing; a double-byte character
// whose second byte is the escape byte escapes nothing).
bool RuleScanner::CommandStartsAt(const char* at, const LineCommentForm& form) const {
  // A lone CR is no line end, as for the other places.
  while (at > begin_ && (at[-1] == ' ' || at[-1] == '\t')) --at;
  if (at == begin_ || at[-1] == '\n') return true;
  if (writer_.SecondOfPair(at - 1)) return false;
  // "@rem": a prefix counts where a command starts before it, "@@rem" too.
  while (form.command_prefixes.find(at[-1]) != std::string_view::npos) {
    --at;
    while (at > begin_ && (at[-1] == ' ' || at[-1] == '\t')) --at;
    if (at == begin_ || at[-1] == '\n') return true;
    if (writer_.SecondOfPair(at - 1)) return false;
  }
  if (form.command_separators.find(at[-1]) == std::string_view::npos) return false;
  const char* escapes = at - 1;
  while (rules_.code_escape != 0 && escapes > begin_ && escapes[-1] == rules_.code_escape &&
         !writer_.SecondOfPair(escapes - 1)) {
    --escapes;
  }
  return (at - 1 - escapes) % 2 == 0;
}

// The longest opener at `at`, which is a word start or a byte outside any word.
inline OpenerMatch RuleScanner::MatchOpener(const char* at) const {
  if (const Opener* sole = sole_openers_[static_cast<unsigned char>(*at)]) {
    return Allowed(at, *sole, 1) ? OpenerMatch{sole, 1} : OpenerMatch{};
  }
  OpenerMatch best;
  for (std::uint16_t index : candidates_[static_cast<unsigned char>(*at)]) {
    const Opener& opener = openers_[index];
    // One that takes no more than its own text cannot beat a longer match found before it:
    // the regex "/" is not looked for through the line of every "//" comment.
    if (opener.fixed_length && opener.text.size() <= best.length) continue;
    for (std::size_t length : CandidateLengths(at, opener)) {
      if (length > best.length) best = {&opener, length};
    }
  }
  return best;
}

// The length of `opener`'s text at `at` (its levels included), or 0.
inline std::size_t RuleScanner::OpenerLength(const char* at, const Opener& opener,
                                             bool fold) const {
  if (!opener.levels) return MatchesAt(at, opener.text, fold) ? opener.text.size() : 0;
  // All but the last "[", then any number of "=", then that "[".
  const std::string_view fixed = opener.text.substr(0, opener.text.size() - 1);
  if (!MatchesAt(at, fixed, fold)) return 0;
  const char* next = at + fixed.size();
  while (next < end_ && *next == '=') ++next;
  if (next == end_ || *next != '[') return 0;
  return static_cast<std::size_t>(next + 1 - at);
}

// The lengths (0 for none) of `opener` at `at`, bare and after a prefix.
inline std::array<std::size_t, 2> RuleScanner::CandidateLengths(const char* at,
                                                                const Opener& opener) const {
  if (!opener.plain) return CheckedLengths(at, opener);
  std::array<std::size_t, 2> lengths{};
  const bool fold = opener.word_like && !rules_.case_sensitive;
  if (OpenerAt(at, opener, fold) && Allowed(at, opener, opener.text.size())) {
    lengths[0] = opener.text.size();
  }
  if (opener.kind == OpenerKind::String && opener.prefixed) {
    const std::size_t run = PrefixRun(at, opener.form);
    // The prefix is the whole word before the opener: "buf" before a quote is no prefix "b".
    if (run > 0 && OpenerAt(at + run, opener, false)) {
      lengths[1] = run + opener.text.size();
    }
  }
  return lengths;
}

// True when `opener`'s text stands at `at`: by one load where eight bytes can be read and the
// case counts, as at every quote of most languages.
inline bool RuleScanner::OpenerAt(const char* at, const Opener& opener, bool fold) const {
  if (!fold && opener.head_mask != 0 && end_ - at >= 8) {
    return (swar::Load(at) & opener.head_mask) == opener.head;
  }
  return MatchesAt(at, opener.text, fold);
}

// How many bytes from `at` are prefix letters of the string form `form` (at most a marker's
// length).
inline std::size_t RuleScanner::PrefixRun(const char* at, std::size_t form) const {
  const std::array<bool, 256>& prefix = prefix_bytes_[form];
  std::size_t run = 0;
  while (at + run < end_ && run < kMaxMarkerBytes && prefix[static_cast<unsigned char>(at[run])]) {
    ++run;
  }
  return run;
}

// The same for an opener that looks at more than its text: levels, what stands before it
// or after it.
std::array<std::size_t, 2> RuleScanner::CheckedLengths(const char* at, const Opener& opener) const {
  std::array<std::size_t, 2> lengths{};
  const bool fold = opener.word_like && !rules_.case_sensitive;
  if (const std::size_t length = OpenerLength(at, opener, fold);
      length > 0 && Allowed(at, opener, length)) {
    lengths[0] = length;
    // A symbol takes its name, a mark its word.
    if (opener.kind == OpenerKind::Symbol || opener.kind == OpenerKind::Mark) {
      lengths[0] = static_cast<std::size_t>(WordEnd(at + length) - at);
    }
    // A heredoc takes its marker too, so "<<EOF" wins over an opener "<<E".
    if (opener.kind == OpenerKind::Heredoc) {
      lengths[0] =
          static_cast<std::size_t>(ReadHeredoc(at + length, rules_.heredocs[opener.form]).end - at);
    }
  }
  if (opener.kind == OpenerKind::String) {
    const std::size_t run = PrefixRun(at, opener.form);
    // The prefix is the whole word before the opener: "buf" before a quote is no prefix "b".
    if (run > 0) {
      if (const std::size_t length = OpenerLength(at + run, opener, false); length > 0) {
        lengths[1] = run + length;
      }
    }
    const StringForm& string = rules_.strings[opener.form];
    for (std::size_t& length : lengths) {
      if (length > 0 && string.char_literal && !CharacterFollows(at + length, string)) {
        length = 0;
      }
      if (length > 0 && string.after_only && !StringPlaceAllows(at, string)) length = 0;
      if (length > 0 && string.not_after_any && FollowsCode(at, string)) length = 0;
      if (length > 0 && string.not_before_any && PrecedesCode(at + length, string)) length = 0;
    }
  }
  return lengths;
}

// The bytes of the character at `at`: a double-byte pair of code-page text, a whole UTF-8
// sequence, else one byte.
inline std::size_t RuleScanner::CharacterLength(const char* at) const {
  if (at + 1 < end_ && writer_.SecondOfPair(at + 1)) return 2;
  const auto lead = static_cast<unsigned char>(*at);
  const std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (size == 1 || static_cast<std::size_t>(end_ - at) < size) return 1;
  for (std::size_t i = 1; i < size; ++i) {
    if ((static_cast<unsigned char>(at[i]) & 0xC0) != 0x80) return 1;
  }
  return size;
}

// True when one character, or one escape sequence, and then the closer stand at `at`.
bool RuleScanner::CharacterFollows(const char* at, const StringForm& string) const {
  if (at == end_ || *at == '\r' || *at == '\n' || MatchesAt(at, string.closer, false)) {
    return false;
  }
  const char* next = at;
  if (string.escapes && static_cast<unsigned char>(*at) == string.escape && EscapeAt(at, string)) {
    next += 1 + string.escape_tail.size();
    if (next == end_ || *next == '\r' || *next == '\n') return false;
    next += CharacterLength(next);
    // The digits or braces of \x41, \u{1F600}, \077.
    for (int i = 0; i < 10 && next < end_ && (IsAsciiAlnum(*next) || *next == '{' || *next == '}');
         ++i) {
      ++next;
    }
  } else {
    next += CharacterLength(next);
  }
  return MatchesAt(next, string.closer, false);
}

inline bool RuleScanner::Allowed(const char* at, const Opener& opener, std::size_t length) const {
  if (opener.kind == OpenerKind::Line) {
    return LineCommentStands(at, rules_.line_comments[opener.form], length, opener.word_like);
  }
  if (!opener.plain) return CheckedAllowed(at, opener, length);
  // A word-like marker is a whole word: "REMARK" is a word, "REM X" a comment.
  return !opener.word_like || at + length == end_ || !IsWordByte(at + length);
}

bool RuleScanner::CheckedAllowed(const char* at, const Opener& opener, std::size_t length) const {
  if (opener.kind == OpenerKind::Regex) {
    const RegexForm& regex = rules_.regexes[opener.form];
    return OperandExpected(at, length, regex) && RegexEnd(at + length, opener.form) != nullptr;
  }
  if (opener.kind == OpenerKind::Heredoc) {
    return ReadHeredoc(at + length, rules_.heredocs[opener.form]).end != nullptr;
  }
  if (opener.kind == OpenerKind::BlockText) return BlockTextParent(at, length).has_value();
  if (opener.kind == OpenerKind::Arguments) return WordBefore(at);
  if (opener.kind == OpenerKind::Symbol || opener.kind == OpenerKind::Mark) {
    const char next = at + length < end_ ? at[length] : ' ';
    const bool any_word = opener.kind == OpenerKind::Symbol && rules_.symbols[opener.form].any_word;
    const bool name = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '_' ||
                      (any_word && at + length < end_ && IsWordByte(at + length));
    if (opener.kind == OpenerKind::Mark && rules_.word_marks[opener.form].anywhere) return name;
    const bool after_word = at > begin_ && !writer_.SecondOfPair(at - 1) &&
                            (IsWordByte(at - 1) || at[-1] == opener.text.back());
    return name && !after_word;
  }
  if (opener.kind == OpenerKind::Quote) {
    // A method call "$x->s(1)" is no quote.
    const bool called = at - begin_ >= 2 && at[-2] == '-' && at[-1] == '>';
    if (called || at + length == end_ || !IsQuoteDelimiter(at[length])) return false;
  }
  // A word-like marker is a whole word: "REMARK" is a word, "REM X" a comment.
  return !opener.word_like || at + length == end_ || !IsWordByte(at + length);
}

// The class of a word of fewer than eight bytes whose bytes (and what follows) are `bytes`.
inline WordClass RuleScanner::ClassifyShortWord(const char* at, std::uint64_t bytes,
                                                std::size_t length) const {
  const std::uint64_t kept = ~std::uint64_t{0} >> (64 - 8 * length);
  return rules_.case_sensitive
             ? ExactShortClass(bytes & kept, length)
             : tables_.ClassifyFoldedHead((bytes | kFoldedCase) & kept, at, length);
}

// The word that starts at `at`, a word byte: its end and its class. A word of fewer than
// eight bytes, the usual one, is cut, folded and looked up from one eight-byte load, as the
// built-in scanners do, and one of fewer than sixteen from two; a language whose words keep
// their case looks a word of at most eight bytes up in its exact table alone.
inline RuleScanner::FoundWord RuleScanner::FindWord(const char* at) const {
#if defined(__SSE2__) && defined(__x86_64__)  // _mm_cvtsi128_si64 is x86-64's alone
  // Sixteen bytes tested at once: the word's end, whether it is short or long, in one load.
  if (word_mask_by_swar_ && end_ - at >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // The first byte is a word byte (the caller looked): said outright, a word always moves on.
    const auto length = static_cast<std::size_t>(std::countr_one(WordBytesOf(block) | 1));
    const auto bytes = static_cast<std::uint64_t>(_mm_cvtsi128_si64(block));
    if (length < 8) return {at + length, ClassifyShortWord(at, bytes, length)};
    if (length == 16) return FindWordByBytes(at);
    const auto rest =
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(block, block)));
    return ClassifyLongWord(at, bytes, rest, length);
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    if (word_mask_by_swar_ && end_ - at >= 8) {
      const std::uint64_t bytes = swar::Load(at);
      const std::uint64_t others = ~WordMask(bytes) & swar::kHigh;
      if (others != 0) {
        const auto length = static_cast<std::size_t>(std::countr_zero(others)) / 8;
        return {at + length, ClassifyShortWord(at, bytes, length)};
      }
      // Reached on x86-64 only within sixteen bytes of the end (the load above takes the rest).
      if (end_ - at >= 16) return FindLongWord(at, bytes);
    }
  }
  return FindWordByBytes(at);
}

#if defined(__SSE2__)
// Bit i set when byte i of `block` is a word byte: as WordMask, sixteen bytes at a time.
inline std::uint32_t RuleScanner::WordBytesOf(__m128i block) const {
  const __m128i folded = _mm_or_si128(block, _mm_set1_epi8(0x20));
  // Shifted so that the range starts at the lowest signed byte: one compare tests it.
  const __m128i letter = _mm_cmplt_epi8(
      _mm_add_epi8(folded, _mm_set1_epi8(static_cast<char>(128 - 'a'))), _mm_set1_epi8(-128 + 26));
  const __m128i digit = _mm_cmplt_epi8(
      _mm_add_epi8(block, _mm_set1_epi8(static_cast<char>(128 - '0'))), _mm_set1_epi8(-128 + 10));
  __m128i words =
      _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(block, _mm_set1_epi8('_')));
  words = _mm_or_si128(words, _mm_cmpeq_epi8(block, first_added_));
  for (std::size_t i = 1; i < word_mask_added_count_; ++i) {
    words = _mm_or_si128(
        words, _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(word_mask_added_[i]))));
  }
  return static_cast<std::uint32_t>(_mm_movemask_epi8(words));
}
#endif

// A word whose first eight bytes, `bytes`, are all word bytes; sixteen may be read.
RuleScanner::FoundWord RuleScanner::FindLongWord(const char* at, std::uint64_t bytes) const {
  const std::uint64_t rest = swar::Load(at + 8);
  const std::uint64_t others = ~WordMask(rest) & swar::kHigh;
  if (others == 0) return FindWordByBytes(at);
  const auto length = 8 + static_cast<std::size_t>(std::countr_zero(others)) / 8;
  return ClassifyLongWord(at, bytes, rest, length);
}

// A word of eight to fifteen bytes: its first eight `bytes` and the `rest` loaded after them.
RuleScanner::FoundWord RuleScanner::ClassifyLongWord(const char* at, std::uint64_t bytes,
                                                     std::uint64_t rest, std::size_t length) const {
  const std::uint64_t head = bytes | kFoldedCase;
  WordClass word_class;
  if (length == 8) {
    word_class =
        rules_.case_sensitive ? ExactShortClass(bytes, 8) : tables_.ClassifyFoldedHead(head, at, 8);
  } else {
    const std::uint64_t kept = ~std::uint64_t{0} >> (64 - 8 * (length - 8));
    word_class = tables_.ClassifyFoldedLong(head, (rest | kFoldedCase) & kept, length);
    if (word_class != WordClass::None && rules_.case_sensitive) {
      word_class = ExactClass(std::string_view(at, length));
    }
  }
  return {at + length, word_class};
}

// A word that a label after it or its capital may colour: the top level's word in the
// languages that have either rule.
inline const char* RuleScanner::LookedAtWord(std::string_view word, WordClass word_class) {
  const char* const at = word.data();
  const char* const next = at + word.size();
  if (LabelAt(next)) {
    if (const char* after = LabelledWord(word)) return after;
  }
  if (word_class == WordClass::None && *at >= 'A' && *at <= 'Z') {
    word_class = rules_.capitalized;
  }
  writer_.Word(word_class, word, static_cast<std::size_t>(end_ - at));
  return next;
}

// A word and the label marker after it as one string, when the word starts with a letter or
// "_" and the marker does not stand before it too (:a: is a symbol and a colon); else null.
const char* RuleScanner::LabelledWord(std::string_view word) {
  const char* const at = word.data();
  const bool named = (*at >= 'a' && *at <= 'z') || (*at >= 'A' && *at <= 'Z') || *at == '_';
  if (!named ||
      (at > begin_ && !writer_.SecondOfPair(at - 1) && at[-1] == rules_.word_label.back())) {
    return nullptr;
  }
  const std::size_t length = word.size() + rules_.word_label.size();
  writer_.Open(RunClass::Quotation);
  Emit(at, length);
  writer_.Close();
  return at + length;
}

// True when the label marker stands at `at` and is not doubled (A::B).
inline bool RuleScanner::LabelAt(const char* at) const {
  const std::string& label = rules_.word_label;
  return !label.empty() && MatchesAt(at, label, false) &&
         !MatchesAt(at + label.size(), label, false);
}

// True when some opener other than the argument list's matches at `at`.
bool RuleScanner::OpensAt(const char* at) const {
  const OpenerMatch match = MatchOpener(at);
  return match.opener && match.opener->kind != OpenerKind::Arguments;
}

// The marker holds no CR and is written through the same rewrites as the text after it, so
// one stretch from the marker on writes both: a comment costs one call of the writer, not two.
inline const char* RuleScanner::LineComment(const char* at, std::size_t /*marker_length*/) {
  writer_.Open(RunClass::Comment);
  at = writer_.ExpandToLineEnd(at, end_, to_line_end_);
  writer_.Close();
  return at;
}

inline bool RuleScanner::Nests(const BlockCommentForm& block) const {
  return rules_.nested_comments || block.nested;
}

inline const ByteSet& RuleScanner::BlockSet(std::size_t form) {
  if (!block_sets_[form]) {
    const BlockCommentForm& block = rules_.block_comments[form];
    std::vector<unsigned char> stops{static_cast<unsigned char>(block.closer[0])};
    if (Nests(block)) stops.push_back(static_cast<unsigned char>(block.opener[0]));
    block_sets_[form] = std::make_unique<ByteSet>(writer_.StretchKinds(stops, nullptr));
  }
  return *block_sets_[form];
}

// From the opener to its closer; with nesting, an opener inside opens one more level. An
// unterminated comment is closed at the end of the text.
inline const char* RuleScanner::BlockComment(const char* at, std::size_t opener_length,
                                             std::size_t form) {
  const BlockCommentForm& block = rules_.block_comments[form];
  if (block.levels) return LevelledComment(at, opener_length, form);
  return CommentText(at, opener_length, form, block.closer);
}

const char* RuleScanner::LevelledComment(const char* at, std::size_t opener_length,
                                         std::size_t form) {
  const std::string closer =
      LevelledCloser({at, opener_length}, rules_.block_comments[form].opener);
  return CommentText(at, opener_length, form, closer);
}

inline const char* RuleScanner::CommentText(const char* at, std::size_t opener_length,
                                            std::size_t form, std::string_view closer) {
  const BlockCommentForm& block = rules_.block_comments[form];
  const ByteSet& stops = BlockSet(form);
  writer_.Open(RunClass::Comment);
  Emit(at, opener_length);
  at += opener_length;
  std::size_t depth = 1;
  while (true) {
    at = writer_.Expand(at, end_, stops);
    if (at == end_) break;
    if (writer_.SecondOfPair(at)) {
      writer_.Copy(*at++);
    } else if (MatchesAt(at, closer, false)) {
      Emit(at, closer.size());
      at += closer.size();
      if (--depth == 0) {
        writer_.Close();
        return at;
      }
    } else if (Nests(block) && MatchesAt(at, block.opener, false)) {
      Emit(at, block.opener.size());
      at += block.opener.size();
      ++depth;
    } else if (*at == '\r') {
      at = CarriageReturn<&MarkupWriter::LineBreakInBlockComment>(at);
    } else {
      EmitByte(at++);
    }
  }
  writer_.Close();
  return at;
}

// The stops of a string's text; with its holes, their first bytes and its sigil too.
inline const ByteSet& RuleScanner::StringSet(std::size_t form, bool holes) {
  std::unique_ptr<ByteSet>& set = holes ? hole_string_sets_[form] : string_sets_[form];
  if (!set) {
    const StringForm& string = rules_.strings[form];
    std::vector<unsigned char> stops{static_cast<unsigned char>(string.closer[0])};
    if (string.escapes) stops.push_back(string.escape);
    if (string.continued != 0 && !string.multiline) {
      stops.push_back(static_cast<unsigned char>(string.continued));
    }
    if (holes) {
      for (const HoleForm& hole : string.holes)
        stops.push_back(static_cast<unsigned char>(hole.opener[0]));
      if (string.variable != 0) stops.push_back(static_cast<unsigned char>(string.variable));
      for (const StringForm::EnclosedVariable& variable : string.enclosed_variables)
        stops.push_back(static_cast<unsigned char>(variable.sigil));
    }
    set = std::make_unique<ByteSet>(writer_.StretchKinds(stops, nullptr));
  }
  return *set;
}

// True when the string opened by [at, at + opener_length) takes its holes: it has some, and
// the prefix they need when they need one.
inline bool RuleScanner::HolesOpen(const char* at, std::size_t opener_length,
                                   const StringForm& string) const {
  if (string.holes.empty() && string.variable == 0 && string.enclosed_variables.empty()) {
    return false;
  }
  if (string.hole_prefix.empty()) return true;
  const std::string_view prefix(at, opener_length - std::min(opener_length, string.opener.size()));
  return prefix.find_first_of(string.hole_prefix) != std::string_view::npos;
}

// True when the bytes of `opener` after its first, which stands at `at`, follow it: by
// hand for the usual two-byte opener ("${", "$("), which a call would cost more than.
inline bool RuleScanner::OpenerFollows(const char* at, std::string_view opener) const {
  if (opener.size() == 2) return end_ - at >= 2 && at[1] == opener[1];
  return MatchesAt(at, opener, false);
}

// The hole of `string` that opens at `at`, if any.
inline const HoleForm* RuleScanner::HoleAt(const char* at, const StringForm& string) const {
  for (const HoleForm& hole : string.holes) {
    // Most stops are the closer or an escape: one byte turns them away.
    if (*at == hole.opener[0] && OpenerFollows(at, hole.opener)) return &hole;
  }
  return nullptr;
}

// The code of a hole as the top level reads it, up to its closer (or the format byte) at its
// own level of brackets; returns where that stands, or the end of the text, or the end of
// the line of a string that ends there.
const char* RuleScanner::HoleCode(const char* at, char open, char close, const StringForm& string) {
  const char format = string.hole_format;
  const ByteSet& stops = HoleSet(open, close, format);
  std::size_t depth = 0;
  while (at < end_) {
    at = writer_.Expand(at, end_, stops);
    if (at == end_) break;
    if (writer_.SecondOfPair(at)) {
      writer_.Copy(*at++);
      continue;
    }
    if (*at == close) {
      if (depth == 0) return at;
      --depth;
    } else if (format != 0 && *at == format && depth == 0) {
      return at;
    } else if (*at == open) {
      ++depth;
    } else if (!string.multiline && IsLineBreak(at)) {
      return at;
    }
    at = words_looked_at_ ? AtTopLevelStop<true>(at) : AtTopLevelStop<false>(at);
  }
  return at;
}

// From the opener (with its prefix) to the closer. A string that may not run past its line
// ends before the line break, which is left to the top level; an escaped line break keeps any
// string open, and so does a break right after the form's `continued` byte. An unterminated
// string is closed at the end of the text.
inline const char* RuleScanner::QuotedString(const char* at, std::size_t opener_length,
                                             std::size_t form) {
  const StringForm& string = rules_.strings[form];
  const bool holes = HolesOpen(at, opener_length, string);
  if (holes || string.levels) return RichString(at, opener_length, form, holes);
  return StringText<false>(at, opener_length, form, string.closer, false);
}

// An escape of several bytes, whole at `at`: its bytes, then the byte it protects.
const char* RuleScanner::LongEscaped(const char* at, const StringForm& string) {
  Emit(at, string.escape_tail.size());
  return Escaped(at + string.escape_tail.size());
}

// The byte that carries a one-line string on, and the line break after it.
const char* RuleScanner::ContinuedLine(const char* at) {
  EmitByte(at);
  return CarriageReturn<&MarkupWriter::LineBreak>(at + 1);
}

// A string with holes or levels, kept out of the plain strings' loop.
const char* RuleScanner::RichString(const char* at, std::size_t opener_length, std::size_t form,
                                    bool holes) {
  const StringForm& string = rules_.strings[form];
  const std::string levelled =
      string.levels ? LevelledCloser({at, opener_length}, string.opener) : std::string();
  const std::string_view closer = string.levels ? std::string_view(levelled) : string.closer;
  return StringText<true>(at, opener_length, form, closer, holes);
}

template <bool kRich>
inline const char* RuleScanner::StringText(const char* at, std::size_t opener_length,
                                           std::size_t form, std::string_view closer, bool holes) {
  const StringForm& string = rules_.strings[form];
  const ByteSet& stops = StringSet(form, holes);
  // An escape of several bytes goes before a closer that its first byte is.
  const bool one_byte_escape = string.escape_tail.empty();
  const bool escape_first =
      string.escapes && (string.escape != string.closer[0] || !one_byte_escape);
  writer_.Open(RunClass::Quotation);
  EmitDelimiter(at, opener_length);
  at += opener_length;
  while (true) {
    at = writer_.Expand(at, end_, stops);
    if (at == end_) break;
    if (writer_.SecondOfPair(at)) {
      writer_.Copy(*at++);
    } else if (const HoleForm* hole =
                   kRich && holes && hole_firsts_[form][static_cast<unsigned char>(*at)]
                       ? HoleAt(at, string)
                       : nullptr) {
      // Before the escape: Swift's hole "\(" starts with it, and "\${" is no hole anyway.
      const HoleEnd after = Hole(at, *hole, string);
      if (!after.string_goes_on) return after.at;
      at = after.at;
    } else if (escape_first && static_cast<unsigned char>(*at) == string.escape &&
               (one_byte_escape || EscapeAt(at, string))) {
      at = one_byte_escape ? Escaped(at) : LongEscaped(at, string);
    } else if (const StringForm::EnclosedVariable* enclosed =
                   kRich && holes ? EnclosedSigil(string, *at) : nullptr) {
      at = EnclosedVariable(at, *enclosed, string);
    } else if (kRich && holes && string.variable != 0 && *at == string.variable) {
      at = Variable(at, string);
    } else if (closer.size() == 1 ? *at == closer[0] : MatchesAt(at, closer, false)) {
      const std::size_t size = closer.size();
      if (string.doubled && MatchesAt(at + size, closer, false)) {
        Emit(at, 2 * size);
        at += 2 * size;
        continue;
      }
      const std::size_t label = LabelAt(at + size) ? rules_.word_label.size() : 0;
      EmitDelimiter(at, size + label);
      writer_.Close();
      return at + size + label;
    } else if (string.escapes && static_cast<unsigned char>(*at) == string.escape &&
               one_byte_escape) {
      at = Escaped(at);
    } else if (*at == '\r') {
      if (IsLineBreak(at) && !string.multiline) break;
      at = CarriageReturn<&MarkupWriter::LineBreak>(at);
    } else if (ContinuesAt(at, string)) {
      at = ContinuedLine(at);
    } else {
      EmitByte(at++);
    }
  }
  writer_.Close();
  return at;
}

}  // namespace rule_scanning

void ScanWithRules(std::string_view text, MarkupWriter& writer, const SyntaxTables& tables,
                   const LanguageRules& rules) {
  rule_scanning::RuleScanner scanner(text, writer, tables, rules);
  scanner.Scan();
}

}  // namespace tintra
