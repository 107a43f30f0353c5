// The scanner of the languages whose rules come from their syntax files, as its parts share it.
// Each group of members below names the file that defines them: data_scanner.cpp the hot path
// (the top level, finding words, openers, comments and strings; the word lookup they share with
// the argument lists is defined below the class), one file for each rule kind that few
// languages have and few lines use. Nothing outside those files sees the class. Its shape
// depends on __SSE2__: every file that includes it must be built with the same target flags.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/language_rules.h"
#include "engine/markup_writer.h"
#include "engine/swar.h"
#include "engine/syntax_tables.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tintra::rule_scanning {

inline bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

enum class OpenerKind : std::uint8_t {
  Line,
  Block,
  String,
  Regex,
  Heredoc,
  Quote,
  Symbol,
  Escape,
  Mark,
  BlockText,
  Arguments
};

struct Opener {
  std::string_view text;
  OpenerKind kind;
  std::size_t form;           // index into the rules' list of its kind
  bool word_like;             // made of word bytes only (REM): must end where the word ends
  bool levels;                // ends in "[[" that may hold any number of "=" between its brackets
  bool plain;                 // a comment or string opener with none of the checks below
  bool prefixed = false;      // a string opener that letters may stand before (b"", r'')
  bool fixed_length = false;  // a match of it takes its text, never more
  // A text of at most eight bytes as one load compares it: its bytes, and which bytes count.
  std::uint64_t head = 0;
  std::uint64_t head_mask = 0;
};

// A heredoc's marker as its opening line gives it, and where that opening ends (null: none).
struct HeredocStart {
  const char* end = nullptr;
  std::string_view marker;
  bool indented = false;
};

// A heredoc whose opening line has been read: its text starts on the next line.
struct PendingHeredoc {
  std::string marker;
  bool indented;
  bool trail;
};

inline bool IsMarkerByte(char c) {
  return IsAsciiAlnum(c) || c == '_';
}

inline bool IsQuoteDelimiter(char c) {
  return c > ' ' && c < 0x7F && !IsMarkerByte(c) && std::strchr("=,;)]}>", c) == nullptr;
}

// A match of an opener at a position: its form and how many bytes it takes (prefix included).
struct OpenerMatch {
  const Opener* opener = nullptr;
  std::size_t length = 0;
};

inline char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

class RuleScanner {
 public:
  RuleScanner(std::string_view text, MarkupWriter& writer, const SyntaxTables& tables,
              const LanguageRules& rules);

  void Scan();

 private:
  struct FoundWord {
    const char* end;
    WordClass word_class;
  };

  // Where a hole left its string: at its closer's end with the string's run open again, or,
  // when the text or the string's line ended first, there with the run closed.
  struct HoleEnd {
    const char* at;
    bool string_goes_on;
  };

  // What every part uses: writing, line breaks, the bytes at a place.
  static std::uint64_t HeadOf(const char* bytes, std::size_t size) {
    std::uint64_t head = 0;
    std::memcpy(&head, bytes, size);
    return head;
  }
  // Probes start at the first slot of a pair, so that one look at two neighbours settles
  // almost every lookup without a branch on what they hold.
  std::size_t FirstSlotOf(std::uint64_t head) const {
    return static_cast<std::size_t>((head * 0x9E3779B97F4A7C15ULL) >> short_shift_) &
           ~std::size_t{1};
  }
  const char* ReportPoint(std::size_t offset) const {
    return offset < static_cast<std::size_t>(end_ - begin_) ? begin_ + offset : end_;
  }
  bool IsWordByte(const char* at) const { return word_bytes_[static_cast<unsigned char>(*at)]; }
  bool IsLineBreak(const char* at) const { return *at == '\r' && at + 1 < end_ && at[1] == '\n'; }
  // Writes [at, at + length) through the byte rewrites; the range holds no CR.
  void Emit(const char* at, std::size_t length) { writer_.Expand(at, at + length, to_line_end_); }
  // The same for one byte: most are written as they are, without the stretch loop's set-up.
  [[gnu::always_inline]] void EmitByte(const char* at) {
    if (to_line_end_[static_cast<unsigned char>(*at)] == StretchByte::Copy) {
      writer_.Copy(*at);
      return;
    }
    EmitRewritten(at);
  }
  [[gnu::noinline]] void EmitRewritten(const char* at) { Emit(at, 1); }
  template <bool (MarkupWriter::*kLineBreak)()>
  [[gnu::always_inline]] const char* CarriageReturn(const char* at) {
    if (!IsLineBreak(at)) {
      writer_.Copy('\r');
      return at + 1;
    }
    return at + ((writer_.*kLineBreak)() ? 2 : 1);
  }
  // The line break at `at` inside a run, and its LF when the break text left it.
  const char* NextLine(const char* at) {
    at = CarriageReturn<&MarkupWriter::LineBreak>(at);
    if (at < end_ && *at == '\n') EmitByte(at++);
    return at;
  }
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  bool MatchesAt(const char* at, std::string_view marker, bool fold) const {
    if (static_cast<std::size_t>(end_ - at) < marker.size()) return false;
    for (std::size_t i = 0; i < marker.size(); ++i) {
      if (fold ? FoldAscii(at[i]) != FoldAscii(marker[i]) : at[i] != marker[i]) return false;
    }
    return true;
  }
  static const StringForm::EnclosedVariable* EnclosedSigil(const StringForm& string, char c) {
    for (const StringForm::EnclosedVariable& variable : string.enclosed_variables) {
      if (variable.sigil == c) return &variable;
    }
    return nullptr;
  }
  // The escape byte at `at` and the byte it protects (a line break stays a line break).
  const char* Escaped(const char* at) {
    EmitByte(at++);
    if (at == end_) return at;
    if (*at == '\r') return CarriageReturn<&MarkupWriter::LineBreak>(at);
    EmitByte(at);
    return at + 1;
  }
  // True when the escape of `string` whose first byte stands at `at` is whole there.
  bool EscapeAt(const char* at, const StringForm& string) const {
    return string.escape_tail.empty() || MatchesAt(at + 1, string.escape_tail, false);
  }
  // A one-line string's byte that continues it, when its line ends right after it.
  bool ContinuesAt(const char* at, const StringForm& string) const {
    return string.continued != 0 && *at == string.continued && at + 1 < end_ &&
           IsLineBreak(at + 1);
  }

  // rule_scanner_setup.cpp: the tables, built once before the scan.
  std::vector<unsigned char> TopLevelStops() const;
  void CollectOpeners();
  void CollectExactWords();
  void PlanWordMask();

  // data_scanner.cpp: the hot path, in one unit so that the compiler inlines its calls.
  template <bool kLookedAt>
  [[gnu::noinline]] void ScanFrom(const char* at);
  void ReportProgress(const char* at);
  void EmitDelimiter(const char* at, std::size_t length);
  [[gnu::noinline]] void EmitUnopened(const char* at);
  template <bool kLookedAt>
  [[gnu::always_inline]] const char* AtTopLevelStop(const char* at);
  [[gnu::noinline, gnu::cold]] const char* LineStart(const char* at);
  const char* CodeEscape(const char* at);
  bool LineCommentAt(const char* at) const;
  bool LineCommentStands(const char* at, const LineCommentForm& form, std::size_t length,
                         bool word_like) const;
  bool AfterRefusedByte(const char* at, const LineCommentForm& form) const;
  bool FollowsCode(const char* at, const StringForm& string) const;
  bool PrecedesCode(const char* at, const StringForm& string) const;
  bool StringPlaceAllows(const char* at, const StringForm& string) const;
  static RunClass RunOfList(WordClass word_class);
  const char* Opened(const char* at);
  bool PlaceAllows(const char* at, const LineCommentForm& form) const;
  [[gnu::noinline, gnu::cold]] bool CommandStartsAt(const char* at,
                                                    const LineCommentForm& form) const;
  [[gnu::always_inline]] OpenerMatch MatchOpener(const char* at) const;
  std::size_t OpenerLength(const char* at, const Opener& opener, bool fold) const;
  [[gnu::always_inline]] std::array<std::size_t, 2> CandidateLengths(const char* at,
                                                                     const Opener& opener) const;
  bool OpenerAt(const char* at, const Opener& opener, bool fold) const;
  std::size_t PrefixRun(const char* at, std::size_t form) const;
  [[gnu::noinline, gnu::cold]] std::array<std::size_t, 2> CheckedLengths(
      const char* at, const Opener& opener) const;
  std::size_t CharacterLength(const char* at) const;
  [[gnu::noinline, gnu::cold]] bool CharacterFollows(const char* at,
                                                     const StringForm& string) const;
  bool Allowed(const char* at, const Opener& opener, std::size_t length) const;
  [[gnu::noinline]] bool CheckedAllowed(const char* at, const Opener& opener,
                                        std::size_t length) const;
  [[gnu::always_inline]] WordClass ClassifyShortWord(const char* at, std::uint64_t bytes,
                                                     std::size_t length) const;
  [[gnu::always_inline]] FoundWord FindWord(const char* at) const;
#if defined(__SSE2__)
  std::uint32_t WordBytesOf(__m128i block) const;
#endif
  [[gnu::noinline]] FoundWord FindLongWord(const char* at, std::uint64_t bytes) const;
  [[gnu::noinline]] FoundWord ClassifyLongWord(const char* at, std::uint64_t bytes,
                                               std::uint64_t rest, std::size_t length) const;
  [[gnu::always_inline]] const char* LookedAtWord(std::string_view word, WordClass word_class);
  [[gnu::noinline, gnu::cold]] const char* LabelledWord(std::string_view word);
  bool LabelAt(const char* at) const;
  bool OpensAt(const char* at) const;
  [[gnu::always_inline]] const char* LineComment(const char* at, std::size_t /*marker_length*/);
  bool Nests(const BlockCommentForm& block) const;
  const ByteSet& BlockSet(std::size_t form);
  const char* BlockComment(const char* at, std::size_t opener_length, std::size_t form);
  [[gnu::noinline, gnu::cold]] const char* LevelledComment(const char* at,
                                                           std::size_t opener_length,
                                                           std::size_t form);
  const char* CommentText(const char* at, std::size_t opener_length, std::size_t form,
                          std::string_view closer);
  const ByteSet& StringSet(std::size_t form, bool holes);
  bool HolesOpen(const char* at, std::size_t opener_length, const StringForm& string) const;
  bool OpenerFollows(const char* at, std::string_view opener) const;
  const HoleForm* HoleAt(const char* at, const StringForm& string) const;
  [[gnu::noinline, gnu::cold]] const char* HoleCode(const char* at, char open, char close,
                                                    const StringForm& string);
  [[gnu::always_inline]] const char* QuotedString(const char* at, std::size_t opener_length,
                                                  std::size_t form);
  [[gnu::noinline, gnu::cold]] const char* LongEscaped(const char* at, const StringForm& string);
  [[gnu::noinline, gnu::cold]] const char* ContinuedLine(const char* at);
  [[gnu::noinline, gnu::cold]] const char* RichString(const char* at, std::size_t opener_length,
                                                      std::size_t form, bool holes);
  // Each form inside its one caller (QuotedString, RichString), and the plain one inside Opened:
  // a string's loop is the hot path.
  template <bool kRich>
  [[gnu::always_inline]] const char* StringText(const char* at, std::size_t opener_length,
                                                std::size_t form, std::string_view closer,
                                                bool holes);

  // Finding a word and its class, which the top level and the argument lists share: inline
  // wherever they are called, so defined below the class (but for the probe's rare rest).
  WordClass ExactClass(std::string_view word) const;
  [[gnu::always_inline]] WordClass ExactShortClass(std::uint64_t head, std::size_t length) const;
  // The rest of the probe for `head` from slot `from` on.
  [[gnu::noinline]] WordClass ProbeOn(std::uint64_t head, std::size_t from) const {
    const std::size_t mask = short_heads_.size() - 1;
    for (std::size_t i = from & mask;; i = (i + 1) & mask) {
      if (short_heads_[i] == head) return short_classes_[i];
      if (short_heads_[i] == 0) return WordClass::None;
    }
  }
  const char* WordEnd(const char* at) const;
  std::uint64_t WordMask(std::uint64_t bytes) const;
  FoundWord FindWordByBytes(const char* at) const;

  // rule_heredocs.cpp: heredocs.
  [[gnu::noinline, gnu::cold]] HeredocStart ReadHeredoc(const char* at,
                                                        const HeredocForm& form) const;
  [[gnu::noinline, gnu::cold]] const char* HeredocOpening(const char* at, std::size_t form);
  const char* HeredocEnd(const char* at, const PendingHeredoc& heredoc) const;
  [[gnu::noinline, gnu::cold]] const char* HeredocTexts(const char* at);

  // rule_block_text.cpp: blocks of text.
  const char* LineBegin(const char* at) const;
  [[gnu::noinline, gnu::cold]] std::optional<std::ptrdiff_t> BlockTextParent(
      const char* at, std::size_t length) const;
  [[gnu::noinline, gnu::cold]] const char* BlockTextOpening(const char* at, std::size_t length);
  [[gnu::noinline, gnu::cold]] const char* BlockTextLines(const char* at);

  // rule_settings_lines.cpp: settings lines: section headers, keys and their values.
  const char* LineEndFrom(const char* at) const;
  [[gnu::noinline, gnu::cold]] const char* SettingsLine(const char* at);
  const char* Value(const char* at, const char* value, const char* line_end);
  const char* HeaderEnd(const char* at, const char* line_end) const;

  // rule_regex_literals.cpp: regex literals.
  [[gnu::noinline, gnu::cold]] bool OperandExpected(const char* at, std::size_t length,
                                                    const RegexForm& regex) const;
  static std::array<bool, 256> RegexStops(const RegexForm& regex);
  [[gnu::noinline, gnu::cold]] const char* RegexEnd(const char* at, std::size_t form) const;
  [[gnu::noinline, gnu::cold]] const char* RegexLiteral(const char* at, std::size_t opener_length,
                                                        std::size_t form);

  // rule_quote_operators.cpp: quote operators.
  const ByteSet& QuoteSet(char closer);
  const char* QuotedPart(const char* at);
  [[gnu::noinline, gnu::cold]] const char* QuotedBody(const char* at, char open, char closer);
  [[gnu::noinline, gnu::cold]] const char* QuoteLiteral(const char* at, std::size_t name_length,
                                                        std::size_t form);

  // rule_argument_lists.cpp: argument lists.
  bool WordBefore(const char* at) const;
  const ByteSet& ArgumentBlanks();
  [[gnu::noinline, gnu::cold]] const char* ArgumentList(const char* at);
  std::size_t ArgumentHoleAt(const char* at) const;
  const char* UnquotedEnd(const char* at) const;
  const char* UnquotedArgument(const char* at);
  void ArgumentText(const char* at, const char* end);
  const char* ArgumentHole(const char* at, std::size_t opener_length, const char* end);

  // rule_string_holes.cpp: holes and variables inside strings.
  [[gnu::noinline, gnu::cold]] HoleEnd Hole(const char* at, const HoleForm& hole,
                                            const StringForm& string);
  const ByteSet& HoleSet(char open, char close, char format);
  [[gnu::noinline, gnu::cold]] const char* Variable(const char* at, const StringForm& string);
  const char* EnclosedVariableEnd(const char* at, const StringForm::EnclosedVariable& variable,
                                  char string_closer) const;
  [[gnu::noinline, gnu::cold]] const char* EnclosedVariable(
      const char* at, const StringForm::EnclosedVariable& variable, const StringForm& string);

  const char* begin_;
  const char* end_;
  MarkupWriter& writer_;
  const SyntaxTables& tables_;
  const LanguageRules& rules_;
  const std::array<bool, 256>& word_bytes_;
  // Where the scan next reports its progress: the text's end, which the loop never reaches,
  // when that offset lies beyond it or there is no sink.
  const char* next_report_;
  std::vector<Opener> openers_;
  // Per line comment form, whether its marker is a word (REM).
  std::vector<bool> line_comment_words_;
  std::array<bool, 256> opener_first_{};
  std::array<std::vector<std::uint16_t>, 256> candidates_;
  std::array<const Opener*, 256> sole_openers_{};
  // Word bytes are letters, digits and "_" and these.
  const std::array<bool, 256> plain_word_bytes_ = LanguageRules::DefaultWordBytes();
  // The first is tested outside the loop over them, as most languages add one byte or none:
  // '_' stands in for none, a word byte anyway.
  std::array<unsigned char, 6> word_mask_added_{'_'};
  std::size_t word_mask_added_count_ = 0;
#if defined(__SSE2__)
  __m128i first_added_ = _mm_set1_epi8('_');
#endif
  bool word_mask_by_swar_ = false;
  // Word bytes that begin an opener themselves (REM, E'), not only as a prefix.
  std::array<bool, 256> word_led_{};
  ByteSet top_level_{};
  ByteSet to_line_end_{};
  std::vector<std::unique_ptr<ByteSet>> block_sets_;
  std::vector<std::unique_ptr<ByteSet>> string_sets_;
  std::vector<std::unique_ptr<ByteSet>> hole_string_sets_;
  std::vector<std::pair<std::uint32_t, std::unique_ptr<ByteSet>>> hole_sets_;
  std::size_t hole_depth_ = 0;
  // Words go by the label after them or their capital too.
  const bool words_looked_at_ = !rules_.word_label.empty() || rules_.capitalized != WordClass::None;
  std::vector<PendingHeredoc> pending_;
  // The value of the last settings line goes on in this one.
  bool value_goes_on_ = false;
  // A block of text opened on the line before: its lines are indented past this column.
  bool block_text_pending_ = false;
  // Per string form, the bytes its prefix may be made of.
  std::vector<std::array<bool, 256>> prefix_bytes_;
  // Per string form, the first bytes of its holes' openers: any other stop opens none.
  std::vector<std::array<bool, 256>> hole_firsts_;
  // Per regex form, the bytes its literal's end is looked for at (see RegexStops).
  std::vector<std::array<bool, 256>> regex_stops_;
  std::ptrdiff_t block_text_parent_ = 0;
  std::string escape_text_;
  std::string arguments_text_;
  std::unique_ptr<ByteSet> argument_blanks_;
  const bool settings_lines_ =
      !rules_.settings.header_opener.empty() || !rules_.settings.separators.empty();
  // Whether a line start may begin something: a settings line or a heredoc's text.
  const bool line_starts_read_ =
      settings_lines_ || !rules_.heredocs.empty() || !rules_.block_text.indicators.empty();
  std::array<std::unique_ptr<ByteSet>, 256> quote_sets_;
  // The words of a case-sensitive language with their case: those of at most eight bytes in an
  // open table by their bytes, longer ones in a map.
  std::unordered_map<std::string_view, WordClass> exact_words_;
  std::vector<std::pair<std::string_view, WordClass>> short_entries_;
  std::size_t short_count_ = 0;
  std::vector<std::uint64_t> short_heads_;
  std::vector<WordClass> short_classes_;
  unsigned short_shift_ = 64;
  // Bit n set: some entry of at most eight bytes has n bytes.
  unsigned short_lengths_ = 0;
};

inline WordClass RuleScanner::ExactClass(std::string_view word) const {
  if (word.size() > 8) {
    const auto found = exact_words_.find(word);
    return found == exact_words_.end() ? WordClass::None : found->second;
  }
  return ExactShortClass(HeadOf(word.data(), word.size()), word.size());
}

// A word of at most eight bytes by its bytes as one number (zero beyond its end).
// Inlined where a word is classed: left to itself the compiler splits it, and the split-off
// part costs a call for every word of a listed length.
inline WordClass RuleScanner::ExactShortClass(std::uint64_t head, std::size_t length) const {
  if ((short_lengths_ & (1U << length)) == 0) return WordClass::None;
  const std::size_t first = FirstSlotOf(head);
  const std::uint64_t head0 = short_heads_[first];
  const std::uint64_t head1 = short_heads_[first + 1];
  // A word in the second slot never stands after an empty first one: it was placed in the
  // first empty slot of its probe.
  // Bit arithmetic rather than conditions, which the compiler would make branches: whether a
  // source word is listed is what no predictor can guess.
  const unsigned in_first = head0 == head;
  const unsigned hit = in_first | (head1 == head);
  const auto listed = static_cast<std::uint8_t>(short_classes_[first + (in_first ^ 1)]);
  const auto found = static_cast<WordClass>(listed & static_cast<std::uint8_t>(0 - hit));
  // Both slots hold other words: rare in a table at most a quarter full. A sum, so that it
  // stays one branch.
  const unsigned settled = hit + static_cast<unsigned>(head0 == 0) + (head1 == 0);
  if (settled == 0) return ProbeOn(head, first + 2);
  return found;
}

// Eight bytes at a time where the language's word bytes differ from the built-in rule's by
// a few bytes (its mask, with those bytes added or taken out), else byte by byte.
inline const char* RuleScanner::WordEnd(const char* at) const {
  const char* next = at + 1;
  if constexpr (std::endian::native == std::endian::little) {
    if (word_mask_by_swar_) {
      while (end_ - next >= 8) {
        const std::uint64_t others = ~WordMask(swar::Load(next)) & swar::kHigh;
        if (others != 0) return next + std::countr_zero(others) / 8;
        next += 8;
      }
    }
  }
  while (next < end_ && IsWordByte(next)) ++next;
  return next;
}

// The top bit of each of eight bytes that is a word byte: letters, digits, "_" and the few
// bytes the language adds.
inline std::uint64_t RuleScanner::WordMask(std::uint64_t bytes) const {
  const std::uint64_t low7 = bytes & ~swar::kHigh;
  const std::uint64_t ascii = ~bytes & swar::kHigh;
  std::uint64_t mask = swar::InRange7(low7 | (0x20 * swar::kOnes), 'a', 'z') |
                       swar::InRange7(low7, '0', '9') | swar::Equal7(low7, '_') |
                       swar::Equal7(low7, word_mask_added_[0]);
  for (std::size_t i = 1; i < word_mask_added_count_; ++i) {
    mask |= swar::Equal7(low7, word_mask_added_[i]);
  }
  return mask & ascii;
}

// The same byte by byte: near the text's end, for a word of sixteen bytes and more, and for
// a language whose word bytes the eight-byte mask does not hold.
inline RuleScanner::FoundWord RuleScanner::FindWordByBytes(const char* at) const {
  const char* const next = WordEnd(at);
  const std::string_view word(at, static_cast<std::size_t>(next - at));
  WordClass word_class = tables_.ClassifyWord(word, static_cast<std::size_t>(end_ - at));
  if (word_class != WordClass::None && rules_.case_sensitive) word_class = ExactClass(word);
  return {next, word_class};
}

}  // namespace tintra::rule_scanning
