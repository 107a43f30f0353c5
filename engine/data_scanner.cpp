// One pass over the text. The top level stops at every word byte, at every byte that may begin
// a comment or string, and at CR; everything between goes to the writer as one stretch. Inside a
// comment or string the stretch stops only at the first byte of its closer (and of a nested
// opener), at its escape byte and at CR. Every stop first asks whether the byte is the second of
// a double-byte character: such a byte is part of its character and means nothing on its own.
#include "engine/data_scanner.h"

#include "engine/swar.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tintra {
namespace {

// Holes inside strings inside holes: deeper than this, an opener is string text, so that no
// text can take the scanner's stack.
constexpr std::size_t kMaxHoleDepth = 32;

bool IsAsciiAlnum(char c) {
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

bool IsMarkerByte(char c) {
  return IsAsciiAlnum(c) || c == '_';
}

bool IsQuoteDelimiter(char c) {
  return c > ' ' && c < 0x7F && !IsMarkerByte(c) && std::strchr("=,;)]}>", c) == nullptr;
}

// A match of an opener at a position: its form and how many bytes it takes (prefix included).
struct OpenerMatch {
  const Opener* opener = nullptr;
  std::size_t length = 0;
};

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The closer of a levelled opener: "]", as many "=" as the opener holds beyond its own, "]".
std::string LevelledCloser(std::string_view opened, std::string_view opener) {
  const auto level =
      std::count(opened.begin(), opened.end(), '=') - std::count(opener.begin(), opener.end(), '=');
  return "]" + std::string(static_cast<std::size_t>(level), '=') + "]";
}

class RuleScanner {
 public:
  RuleScanner(std::string_view text, MarkupWriter& writer, const SyntaxTables& tables,
              const LanguageRules& rules)
      : begin_(text.data()),
        end_(text.data() + text.size()),
        writer_(writer),
        tables_(tables),
        rules_(rules),
        word_bytes_(rules.word_bytes),
        next_report_(ReportPoint(writer.Sink() ? MarkupSink::kPassedSourceStep : SIZE_MAX)),
        block_sets_(rules.block_comments.size()),
        string_sets_(rules.strings.size()),
        hole_string_sets_(rules.strings.size()) {
    for (const StringForm& string : rules_.strings) {
      std::array<bool, 256>& bytes = prefix_bytes_.emplace_back();
      for (char c : string.prefix) bytes[static_cast<unsigned char>(c)] = true;
      std::array<bool, 256>& firsts = hole_firsts_.emplace_back();
      for (const HoleForm& hole : string.holes)
        firsts[static_cast<unsigned char>(hole.opener[0])] = true;
    }
    for (const RegexForm& regex : rules_.regexes) regex_stops_.push_back(RegexStops(regex));
    CollectOpeners();
    PlanWordMask();
    top_level_ = writer_.StretchKinds(TopLevelStops(), &word_bytes_);
    to_line_end_ = writer_.StretchKinds({});
    if (rules_.case_sensitive || rules_.arguments.exact_words) CollectExactWords();
  }

  void Scan() {
    if (words_looked_at_) {
      ScanFrom<true>(begin_);
    } else {
      ScanFrom<false>(begin_);
    }
  }

 private:
  // The top level, with words that their neighbours may colour (kLookedAt) or not, so that a
  // language without such rules pays nothing for them.
  // Each form its own function, so that neither shapes the other's code.
  template <bool kLookedAt>
  [[gnu::noinline]] void ScanFrom(const char* at) {
    if (settings_lines_) at = SettingsLine(at);
    while (at < end_) {
      if (at >= next_report_) ReportProgress(at);
      at = writer_.Expand(at, end_, top_level_);
      if (at == end_) break;
      at = AtTopLevelStop<kLookedAt>(at);
    }
  }

  // The bytes the top level stops at besides words and CR: the first bytes of openers.
  std::vector<unsigned char> TopLevelStops() const {
    std::vector<unsigned char> stops;
    for (unsigned byte = 0; byte < 256; ++byte) {
      if (opener_first_[byte]) stops.push_back(static_cast<unsigned char>(byte));
    }
    return stops;
  }

  void CollectOpeners() {
    auto add = [this](std::string_view text, OpenerKind kind, std::size_t form, bool levels) {
      // Only a comment marker can be a word (REM); a string opener of word bytes (Haskell's
      // "'" where "'" is a word byte) opens wherever a word could start.
      const bool word_like =
          kind != OpenerKind::String && kind != OpenerKind::Regex && kind != OpenerKind::Heredoc &&
          kind != OpenerKind::Symbol && kind != OpenerKind::Escape && kind != OpenerKind::Mark &&
          kind != OpenerKind::BlockText && kind != OpenerKind::Arguments &&
          std::all_of(text.begin(), text.end(),
                      [this](char c) { return word_bytes_[static_cast<unsigned char>(c)]; });
      const bool plain =
          !levels && ((kind == OpenerKind::Line && rules_.line_comments[form].not_after.empty()) ||
                      kind == OpenerKind::Block ||
                      (kind == OpenerKind::String && !rules_.strings[form].char_literal &&
                       !rules_.strings[form].after_only && !rules_.strings[form].not_after_any &&
                       !rules_.strings[form].not_before_any));
      Opener opener{text, kind, form, word_like, levels, plain};
      opener.prefixed = kind == OpenerKind::String && !rules_.strings[form].prefix.empty();
      // A symbol or mark takes its word, a heredoc its marker, levels their "="s.
      opener.fixed_length = !levels && !opener.prefixed && kind != OpenerKind::Symbol &&
                            kind != OpenerKind::Mark && kind != OpenerKind::Heredoc;
      if (text.size() <= 8) {
        char bytes[8] = {};
        char mask[8] = {};
        std::memcpy(bytes, text.data(), text.size());
        std::memset(mask, 0xFF, text.size());
        opener.head = swar::Load(bytes);
        opener.head_mask = swar::Load(mask);
      }
      if (kind == OpenerKind::Line) line_comment_words_[form] = word_like;
      openers_.push_back(opener);
    };
    line_comment_words_.assign(rules_.line_comments.size(), false);
    for (std::size_t i = 0; i < rules_.line_comments.size(); ++i)
      add(rules_.line_comments[i].marker, OpenerKind::Line, i, false);
    for (std::size_t i = 0; i < rules_.block_comments.size(); ++i) {
      const BlockCommentForm& block = rules_.block_comments[i];
      add(block.opener, OpenerKind::Block, i, block.levels);
    }
    for (std::size_t i = 0; i < rules_.strings.size(); ++i) {
      add(rules_.strings[i].opener, OpenerKind::String, i, rules_.strings[i].levels);
    }
    for (std::size_t i = 0; i < rules_.regexes.size(); ++i) {
      add(rules_.regexes[i].opener, OpenerKind::Regex, i, false);
    }
    for (std::size_t i = 0; i < rules_.heredocs.size(); ++i) {
      add(rules_.heredocs[i].opener, OpenerKind::Heredoc, i, false);
    }
    for (std::size_t i = 0; i < rules_.symbols.size(); ++i) {
      add(rules_.symbols[i].marker, OpenerKind::Symbol, i, false);
    }
    for (std::size_t i = 0; i < rules_.word_marks.size(); ++i) {
      add(rules_.word_marks[i].marker, OpenerKind::Mark, i, false);
    }
    for (const std::string& indicator : rules_.block_text.indicators) {
      add(indicator, OpenerKind::BlockText, 0, false);
    }
    if (rules_.arguments.opener != 0) {
      arguments_text_.assign(1, rules_.arguments.opener);
      add(arguments_text_, OpenerKind::Arguments, 0, false);
    }
    // The code escape is an opener of its own: the byte after it opens nothing.
    if (rules_.code_escape != 0) {
      escape_text_.assign(1, rules_.code_escape);
      add(escape_text_, OpenerKind::Escape, 0, false);
    }
    for (std::size_t i = 0; i < rules_.quotes.size(); ++i) {
      for (const std::string& name : rules_.quotes[i].names) add(name, OpenerKind::Quote, i, false);
    }
    // Per first byte, the openers that may match there: most bytes have none, so a word
    // start tries nothing.
    for (const Opener& opener : openers_) {
      const auto index = static_cast<std::uint16_t>(&opener - openers_.data());
      auto mark = [&](unsigned char byte, bool leads) {
        std::vector<std::uint16_t>& list = candidates_[byte];
        if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
        opener_first_[byte] = true;
        if (leads && word_bytes_[byte]) word_led_[byte] = true;
      };
      const auto first = static_cast<unsigned char>(opener.text[0]);
      mark(first, true);
      if (opener.word_like && !rules_.case_sensitive) {
        const char folded = FoldAscii(opener.text[0]);
        mark(static_cast<unsigned char>(folded), true);
        if (folded >= 'a' && folded <= 'z') mark(static_cast<unsigned char>(folded - 32), true);
      }
      if (opener.kind == OpenerKind::String) {
        for (char c : rules_.strings[opener.form].prefix)
          mark(static_cast<unsigned char>(c), false);
      }
    }
    // A byte whose one candidate is a plain opener of that byte alone (most quotes, "#"): its
    // match needs no more than the opener's place, so the search over candidates is skipped.
    for (unsigned byte = 0; byte < 256; ++byte) {
      if (candidates_[byte].size() != 1) continue;
      const Opener& opener = openers_[candidates_[byte][0]];
      if (opener.plain && !opener.prefixed && opener.text.size() == 1 &&
          static_cast<unsigned char>(opener.text[0]) == byte) {
        sole_openers_[byte] = &opener;
      }
    }
  }

  // Each word in the case of its list entry, for the languages whose words keep their case: the
  // folded index finds the candidates, this decides.
  void CollectExactWords() {
    const std::pair<const WordList*, WordClass> lists[] = {
        {&tables_.Keywords(), WordClass::Keyword},
        {&tables_.Macros(), WordClass::Macro},
        {&tables_.Registers(), WordClass::Register}};
    for (const auto& [list, word_class] : lists) {
      for (std::string_view entry : *list) {
        if (entry.empty()) continue;
        if (entry.size() > 8) {
          exact_words_.emplace(entry, word_class);
          continue;
        }
        short_count_ += 1;
        short_lengths_ |= 1U << entry.size();
        short_entries_.push_back({entry, word_class});
      }
    }
    // Words of at most eight bytes, the usual keyword, by their bytes as one number: an open
    // table at most a quarter full, first entry of a word winning.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(short_count_ * 4, 8));
    short_heads_.assign(slots, 0);
    short_classes_.assign(slots, WordClass::None);
    short_shift_ = 64 - static_cast<unsigned>(std::countr_zero(slots));
    for (const auto& [entry, word_class] : short_entries_) {
      const std::uint64_t head = HeadOf(entry.data(), entry.size());
      for (std::size_t i = FirstSlotOf(head);; i = (i + 1) & (slots - 1)) {
        if (short_heads_[i] == head) break;
        if (short_heads_[i] == 0) {
          short_heads_[i] = head;
          short_classes_[i] = word_class;
          break;
        }
      }
    }
  }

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
  WordClass ExactClass(std::string_view word) const {
    if (word.size() > 8) {
      const auto found = exact_words_.find(word);
      return found == exact_words_.end() ? WordClass::None : found->second;
    }
    return ExactShortClass(HeadOf(word.data(), word.size()), word.size());
  }
  // A word of at most eight bytes by its bytes as one number (zero beyond its end).
  // Inlined where a word is classed: left to itself the compiler splits it, and the split-off
  // part costs a call for every word of a listed length.
  [[gnu::always_inline]] WordClass ExactShortClass(std::uint64_t head, std::size_t length) const {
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
  // The rest of the probe for `head` from slot `from` on.
  [[gnu::noinline]] WordClass ProbeOn(std::uint64_t head, std::size_t from) const {
    const std::size_t mask = short_heads_.size() - 1;
    for (std::size_t i = from & mask;; i = (i + 1) & mask) {
      if (short_heads_[i] == head) return short_classes_[i];
      if (short_heads_[i] == 0) return WordClass::None;
    }
  }

  const char* ReportPoint(std::size_t offset) const {
    return offset < static_cast<std::size_t>(end_ - begin_) ? begin_ + offset : end_;
  }
  void ReportProgress(const char* at) {
    const auto offset = static_cast<std::size_t>(at - begin_);
    writer_.Sink()->PassedSource(offset);
    next_report_ = ReportPoint(offset + MarkupSink::kPassedSourceStep);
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
  // A string's opener or closer: most are one quote, written without the stretch loop.
  void EmitDelimiter(const char* at, std::size_t length) {
    if (length == 1) {
      EmitByte(at);
    } else {
      Emit(at, length);
    }
  }
  // A top-level byte that opened nothing: a call, so that the top level's loop stays small.
  [[gnu::noinline]] void EmitUnopened(const char* at) { EmitByte(at); }
  template <bool (MarkupWriter::*kLineBreak)()>
  [[gnu::always_inline]] const char* CarriageReturn(const char* at) {
    if (!IsLineBreak(at)) {
      writer_.Copy('\r');
      return at + 1;
    }
    return at + ((writer_.*kLineBreak)() ? 2 : 1);
  }

  template <bool kLookedAt>
  [[gnu::always_inline]] const char* AtTopLevelStop(const char* at) {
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
  [[gnu::noinline, gnu::cold]] const char* LineStart(const char* at) {
    if (!pending_.empty()) return HeredocTexts(at);
    if (block_text_pending_) at = BlockTextLines(at);
    return settings_lines_ ? SettingsLine(at) : at;
  }

  // The code escape and the byte after it, which opens nothing; a line break or the first byte
  // of a character of several is left to the top level.
  const char* CodeEscape(const char* at) {
    const bool single = at + 1 < end_ && at[1] != '\r' && static_cast<unsigned char>(at[1]) < 0x80;
    Emit(at, single ? 2 : 1);
    return at + (single ? 2 : 1);
  }

  // The line break at `at` inside a run, and its LF when the break text left it.
  const char* NextLine(const char* at) {
    at = CarriageReturn<&MarkupWriter::LineBreak>(at);
    if (at < end_ && *at == '\n') EmitByte(at++);
    return at;
  }

  // The first CR from `at` (a lone CR too, which the top level writes), or the text's end.
  const char* LineEndFrom(const char* at) const {
    const void* cr = std::memchr(at, '\r', static_cast<std::size_t>(end_ - at));
    return cr ? static_cast<const char*>(cr) : end_;
  }

  // True when a line comment may open at `at`: a settings value or a block text's indicator
  // ends before it.
  bool LineCommentAt(const char* at) const {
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
  bool LineCommentStands(const char* at, const LineCommentForm& form, std::size_t length,
                         bool word_like) const {
    return PlaceAllows(at, form) && !AfterRefusedByte(at, form) &&
           (!word_like || form.any_after || at + length == end_ || !IsWordByte(at + length));
  }

  // Right after a byte of the form's `not_after` (Perl's "$#") the marker is code.
  bool AfterRefusedByte(const char* at, const LineCommentForm& form) const {
    return !form.not_after.empty() && at > begin_ && !writer_.SecondOfPair(at - 1) &&
           form.not_after.find(at[-1]) != std::string::npos;
  }

  // A settings file's line from its start: a section header alone on it, coloured as a
  // keyword, or a key and its value, the value as a string; anything else is left to the top
  // level, as is the rest of the line after what this writes.
  [[gnu::noinline, gnu::cold]] const char* SettingsLine(const char* at) {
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
  const char* Value(const char* at, const char* value, const char* line_end) {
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
  const char* HeaderEnd(const char* at, const char* line_end) const {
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

  // True when a string with an `after` set may open at `at`: the first of its line, or after
  // one of those bytes.
  // True when the byte right before `at` makes a string opener there code (a transpose).
  bool FollowsCode(const char* at, const StringForm& string) const {
    if (at == begin_ || writer_.SecondOfPair(at - 1)) return false;
    return string.not_after[static_cast<unsigned char>(at[-1])] ||
           (string.not_after_word && IsWordByte(at - 1));
  }

  // True when the first non-blank byte from `at`, after an opener, makes the opener code.
  bool PrecedesCode(const char* at, const StringForm& string) const {
    while (at < end_ && IsBlank(*at)) ++at;
    return at < end_ && string.not_before[static_cast<unsigned char>(*at)];
  }

  bool StringPlaceAllows(const char* at, const StringForm& string) const {
    const char* last = at;
    while (last > begin_ && (last[-1] == ' ' || last[-1] == '\t')) --last;
    if (last == begin_ || last[-1] == '\n') return true;
    return !writer_.SecondOfPair(last - 1) && string.after[static_cast<unsigned char>(last[-1])];
  }

  // The marker after a heredoc's opener: an indent byte, blanks where allowed, then a word that
  // may be quoted or follow a backslash.
  [[gnu::noinline, gnu::cold]] HeredocStart ReadHeredoc(const char* at,
                                                        const HeredocForm& form) const {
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
  [[gnu::noinline, gnu::cold]] const char* HeredocOpening(const char* at, std::size_t form) {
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
  const char* HeredocEnd(const char* at, const PendingHeredoc& heredoc) const {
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
  [[gnu::noinline, gnu::cold]] const char* HeredocTexts(const char* at) {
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

  static RunClass RunOfList(WordClass word_class) {
    switch (word_class) {
      case WordClass::Macro:
        return RunClass::Macro;
      case WordClass::Register:
        return RunClass::Register;
      default:
        return RunClass::Keyword;
    }
  }

  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

  // The start of the line that holds `at`.
  const char* LineBegin(const char* at) const {
    while (at > begin_ && at[-1] != '\n') --at;
    return at;
  }

  // When a block of text opens at the indicator [at, at + length): the indent its lines must
  // pass. The indicator must end its line, but for its digits, "+" and "-", blanks and a
  // comment, and stand first on its line or after a byte of the form's `after`. The lines
  // belong to the key of the indicator's line: past "- " and "? " items, the first byte before
  // the indicator; with none, the last such item, or the indicator's own line start.
  [[gnu::noinline, gnu::cold]] std::optional<std::ptrdiff_t> BlockTextParent(
      const char* at, std::size_t length) const {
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
  [[gnu::noinline, gnu::cold]] const char* BlockTextOpening(const char* at, std::size_t length) {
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
  [[gnu::noinline, gnu::cold]] const char* BlockTextLines(const char* at) {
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

  // The comment or string that opens at `at`, written; null when none does.
  const char* Opened(const char* at) {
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

  // Eight bytes at a time where the language's word bytes differ from the built-in rule's by
  // a few bytes (its mask, with those bytes added or taken out), else byte by byte.
  const char* WordEnd(const char* at) const {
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
  std::uint64_t WordMask(std::uint64_t bytes) const {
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

  void PlanWordMask() {
    for (unsigned byte = 0; byte < 256; ++byte) {
      if (!word_bytes_[byte] || plain_word_bytes_[byte]) continue;
      if (word_mask_added_count_ == word_mask_added_.size()) return;  // byte by byte then
      word_mask_added_[word_mask_added_count_++] = static_cast<unsigned char>(byte);
    }
    word_mask_by_swar_ = true;
#if defined(__SSE2__)
    first_added_ = _mm_set1_epi8(static_cast<char>(word_mask_added_[0]));
#endif
  }

  bool MatchesAt(const char* at, std::string_view marker, bool fold) const {
    if (static_cast<std::size_t>(end_ - at) < marker.size()) return false;
    for (std::size_t i = 0; i < marker.size(); ++i) {
      if (fold ? FoldAscii(at[i]) != FoldAscii(marker[i]) : at[i] != marker[i]) return false;
    }
    return true;
  }

  bool PlaceAllows(const char* at, const LineCommentForm& form) const {
    const MarkerPlace place = form.place;
    if (place == MarkerPlace::Anywhere || at == begin_ || at[-1] == '\n') return true;
    if (place == MarkerPlace::AfterBlank) return at[-1] == ' ' || at[-1] == '\t';
    return place == MarkerPlace::CommandStart && CommandStartsAt(at, form);
  }

  // True when only blanks stand between `at` and its line's start or a byte that separates
  // commands (one the code escape takes, "\\;", separates nothing; a double-byte character
  // whose second byte is the escape byte escapes nothing).
  [[gnu::noinline, gnu::cold]] bool CommandStartsAt(const char* at,
                                                    const LineCommentForm& form) const {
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
  [[gnu::always_inline]] OpenerMatch MatchOpener(const char* at) const {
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
  std::size_t OpenerLength(const char* at, const Opener& opener, bool fold) const {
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
  std::array<std::size_t, 2> CandidateLengths(const char* at, const Opener& opener) const {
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
  bool OpenerAt(const char* at, const Opener& opener, bool fold) const {
    if (!fold && opener.head_mask != 0 && end_ - at >= 8) {
      return (swar::Load(at) & opener.head_mask) == opener.head;
    }
    return MatchesAt(at, opener.text, fold);
  }

  // How many bytes from `at` are prefix letters of the string form `form` (at most a marker's
  // length).
  std::size_t PrefixRun(const char* at, std::size_t form) const {
    const std::array<bool, 256>& prefix = prefix_bytes_[form];
    std::size_t run = 0;
    while (at + run < end_ && run < kMaxMarkerBytes &&
           prefix[static_cast<unsigned char>(at[run])]) {
      ++run;
    }
    return run;
  }

  // The same for an opener that looks at more than its text: levels, what stands before it
  // or after it.
  [[gnu::noinline, gnu::cold]] std::array<std::size_t, 2> CheckedLengths(
      const char* at, const Opener& opener) const {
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
        lengths[0] = static_cast<std::size_t>(
            ReadHeredoc(at + length, rules_.heredocs[opener.form]).end - at);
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
  std::size_t CharacterLength(const char* at) const {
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
  [[gnu::noinline, gnu::cold]] bool CharacterFollows(const char* at,
                                                     const StringForm& string) const {
    if (at == end_ || *at == '\r' || *at == '\n' || MatchesAt(at, string.closer, false)) {
      return false;
    }
    const char* next = at;
    if (string.escapes && static_cast<unsigned char>(*at) == string.escape) {
      ++next;
      if (next == end_ || *next == '\r' || *next == '\n') return false;
      next += CharacterLength(next);
      // The digits or braces of \x41, \u{1F600}, \077.
      for (int i = 0;
           i < 10 && next < end_ && (IsAsciiAlnum(*next) || *next == '{' || *next == '}'); ++i) {
        ++next;
      }
    } else {
      next += CharacterLength(next);
    }
    return MatchesAt(next, string.closer, false);
  }

  bool Allowed(const char* at, const Opener& opener, std::size_t length) const {
    if (opener.kind == OpenerKind::Line) {
      return LineCommentStands(at, rules_.line_comments[opener.form], length, opener.word_like);
    }
    if (!opener.plain) return CheckedAllowed(at, opener, length);
    // A word-like marker is a whole word: "REMARK" is a word, "REM X" a comment.
    return !opener.word_like || at + length == end_ || !IsWordByte(at + length);
  }

  [[gnu::noinline]] bool CheckedAllowed(const char* at, const Opener& opener,
                                        std::size_t length) const {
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
      const bool any_word =
          opener.kind == OpenerKind::Symbol && rules_.symbols[opener.form].any_word;
      const bool name = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') ||
                        next == '_' || (any_word && at + length < end_ && IsWordByte(at + length));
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

  // True when the code before `at` leaves an operand to come: a line start, a byte of the
  // form's `after`, or one of its words; a blank before and none after with `spaced`.
  [[gnu::noinline, gnu::cold]] bool OperandExpected(const char* at, std::size_t length,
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
  static std::array<bool, 256> RegexStops(const RegexForm& regex) {
    std::array<bool, 256> stops{};
    if (regex.closer.empty()) stops.fill(true);
    for (const char c : {'\r', '\n', '\\', '[', ']'}) stops[static_cast<unsigned char>(c)] = true;
    if (!regex.closer.empty()) stops[static_cast<unsigned char>(regex.closer[0])] = true;
    return stops;
  }

  // Where the literal whose body starts at `at` ends, its flags included; null when its line
  // holds no closer.
  [[gnu::noinline, gnu::cold]] const char* RegexEnd(const char* at, std::size_t form) const {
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

  [[gnu::noinline, gnu::cold]] const char* RegexLiteral(const char* at, std::size_t opener_length,
                                                        std::size_t form) {
    const char* const after = RegexEnd(at + opener_length, form);
    writer_.Open(RunClass::Quotation);
    Emit(at, static_cast<std::size_t>(after - at));
    writer_.Close();
    return after;
  }

  const ByteSet& QuoteSet(char closer) {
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
  const char* QuotedPart(const char* at) {
    const char open = *at;
    EmitByte(at++);
    return QuotedBody(at, open, BracketPartner(open));
  }

  // The text of a part up to and with its closer; `open` nests when it differs from `closer`.
  [[gnu::noinline, gnu::cold]] const char* QuotedBody(const char* at, char open, char closer) {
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
  [[gnu::noinline, gnu::cold]] const char* QuoteLiteral(const char* at, std::size_t name_length,
                                                        std::size_t form) {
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

  struct FoundWord {
    const char* end;
    WordClass word_class;
  };

  // The class of a word of fewer than eight bytes whose bytes (and what follows) are `bytes`.
  [[gnu::always_inline]] WordClass ClassifyShortWord(const char* at, std::uint64_t bytes,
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
  [[gnu::always_inline]] FoundWord FindWord(const char* at) const {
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
  std::uint32_t WordBytesOf(__m128i block) const {
    const __m128i folded = _mm_or_si128(block, _mm_set1_epi8(0x20));
    // Shifted so that the range starts at the lowest signed byte: one compare tests it.
    const __m128i letter =
        _mm_cmplt_epi8(_mm_add_epi8(folded, _mm_set1_epi8(static_cast<char>(128 - 'a'))),
                       _mm_set1_epi8(-128 + 26));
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
  [[gnu::noinline]] FoundWord FindLongWord(const char* at, std::uint64_t bytes) const {
    const std::uint64_t rest = swar::Load(at + 8);
    const std::uint64_t others = ~WordMask(rest) & swar::kHigh;
    if (others == 0) return FindWordByBytes(at);
    const auto length = 8 + static_cast<std::size_t>(std::countr_zero(others)) / 8;
    return ClassifyLongWord(at, bytes, rest, length);
  }
  // A word of eight to fifteen bytes: its first eight `bytes` and the `rest` loaded after them.
  [[gnu::noinline]] FoundWord ClassifyLongWord(const char* at, std::uint64_t bytes,
                                               std::uint64_t rest, std::size_t length) const {
    const std::uint64_t head = bytes | kFoldedCase;
    WordClass word_class;
    if (length == 8) {
      word_class = rules_.case_sensitive ? ExactShortClass(bytes, 8)
                                         : tables_.ClassifyFoldedHead(head, at, 8);
    } else {
      const std::uint64_t kept = ~std::uint64_t{0} >> (64 - 8 * (length - 8));
      word_class = tables_.ClassifyFoldedLong(head, (rest | kFoldedCase) & kept, length);
      if (word_class != WordClass::None && rules_.case_sensitive) {
        word_class = ExactClass(std::string_view(at, length));
      }
    }
    return {at + length, word_class};
  }

  // The same byte by byte: near the text's end, for a word of sixteen bytes and more, and for
  // a language whose word bytes the eight-byte mask does not hold.
  FoundWord FindWordByBytes(const char* at) const {
    const char* const next = WordEnd(at);
    const std::string_view word(at, static_cast<std::size_t>(next - at));
    WordClass word_class = tables_.ClassifyWord(word, static_cast<std::size_t>(end_ - at));
    if (word_class != WordClass::None && rules_.case_sensitive) word_class = ExactClass(word);
    return {next, word_class};
  }

  // A word that a label after it or its capital may colour: the top level's word in the
  // languages that have either rule.
  [[gnu::always_inline]] const char* LookedAtWord(std::string_view word, WordClass word_class) {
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
  [[gnu::noinline, gnu::cold]] const char* LabelledWord(std::string_view word) {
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
  bool LabelAt(const char* at) const {
    const std::string& label = rules_.word_label;
    return !label.empty() && MatchesAt(at, label, false) &&
           !MatchesAt(at + label.size(), label, false);
  }

  // True when a word ends right before `at`, or before the blanks there: a command's name.
  bool WordBefore(const char* at) const {
    const char* last = at;
    while (last > begin_ && IsBlank(last[-1])) --last;
    return last > begin_ && !writer_.SecondOfPair(last - 1) && IsWordByte(last - 1);
  }

  // Between the arguments of a list the stretch stops at every byte but a blank.
  const ByteSet& ArgumentBlanks() {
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
  [[gnu::noinline, gnu::cold]] const char* ArgumentList(const char* at) {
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
      } else if (const char* after = opener_first_[static_cast<unsigned char>(*at)]
                                         ? Opened(at)
                                         : nullptr) {
        at = after;
      } else {
        at = UnquotedArgument(at);
      }
    }
  }

  // The length of the argument hole's opener at `at`, or 0.
  std::size_t ArgumentHoleAt(const char* at) const {
    for (const std::string& hole : rules_.arguments.holes) {
      if (MatchesAt(at, hole, false)) return hole.size();
    }
    return 0;
  }

  // Where the unquoted argument that starts at `at` ends: at a blank, a line end, a bracket of
  // the list or an opener (a comment, a string); an escape takes the byte after it along.
  const char* UnquotedEnd(const char* at) const {
    const ArgumentListForm& list = rules_.arguments;
    while (at < end_) {
      const char c = *at;
      if (writer_.SecondOfPair(at)) {
        ++at;
      } else if (c == '\\') {
        at += at + 1 < end_ && at[1] != '\r' && at[1] != '\n' ? 2 : 1;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == list.opener ||
                 c == list.closer || (opener_first_[static_cast<unsigned char>(c)] &&
                                                  ArgumentHoleAt(at) == 0 && OpensAt(at))) {
        return at;
      } else {
        ++at;
      }
    }
    return at;
  }

  // True when some opener other than the argument list's matches at `at`.
  bool OpensAt(const char* at) const {
    const OpenerMatch match = MatchOpener(at);
    return match.opener && match.opener->kind != OpenerKind::Arguments;
  }

  // An unquoted argument: a whole listed word in its colour, else a string around its holes.
  const char* UnquotedArgument(const char* at) {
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
  void ArgumentText(const char* at, const char* end) {
    if (at == end) return;
    writer_.Open(RunClass::Quotation);
    Emit(at, static_cast<std::size_t>(end - at));
    writer_.Close();
  }

  // A hole's code from its opener at `at` to its partner, pairs counted, within `end`; its
  // listed words keep their colour.
  const char* ArgumentHole(const char* at, std::size_t opener_length, const char* end) {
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

  // The marker holds no CR and is written through the same rewrites as the text after it, so
  // one stretch from the marker on writes both: a comment costs one call of the writer, not two.
  [[gnu::always_inline]] const char* LineComment(const char* at, std::size_t /*marker_length*/) {
    writer_.Open(RunClass::Comment);
    at = writer_.ExpandToLineEnd(at, end_, to_line_end_);
    writer_.Close();
    return at;
  }

  bool Nests(const BlockCommentForm& block) const {
    return rules_.nested_comments || block.nested;
  }

  const ByteSet& BlockSet(std::size_t form) {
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
  const char* BlockComment(const char* at, std::size_t opener_length, std::size_t form) {
    const BlockCommentForm& block = rules_.block_comments[form];
    if (block.levels) return LevelledComment(at, opener_length, form);
    return CommentText(at, opener_length, form, block.closer);
  }

  [[gnu::noinline, gnu::cold]] const char* LevelledComment(const char* at,
                                                           std::size_t opener_length,
                                                           std::size_t form) {
    const std::string closer =
        LevelledCloser({at, opener_length}, rules_.block_comments[form].opener);
    return CommentText(at, opener_length, form, closer);
  }

  const char* CommentText(const char* at, std::size_t opener_length, std::size_t form,
                          std::string_view closer) {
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
  const ByteSet& StringSet(std::size_t form, bool holes) {
    std::unique_ptr<ByteSet>& set = holes ? hole_string_sets_[form] : string_sets_[form];
    if (!set) {
      const StringForm& string = rules_.strings[form];
      std::vector<unsigned char> stops{static_cast<unsigned char>(string.closer[0])};
      if (string.escapes) stops.push_back(string.escape);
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
  bool HolesOpen(const char* at, std::size_t opener_length, const StringForm& string) const {
    if (string.holes.empty() && string.variable == 0 && string.enclosed_variables.empty()) {
      return false;
    }
    if (string.hole_prefix.empty()) return true;
    const std::string_view prefix(at,
                                  opener_length - std::min(opener_length, string.opener.size()));
    return prefix.find_first_of(string.hole_prefix) != std::string_view::npos;
  }

  // True when the bytes of `opener` after its first, which stands at `at`, follow it: by
  // hand for the usual two-byte opener ("${", "$("), which a call would cost more than.
  bool OpenerFollows(const char* at, std::string_view opener) const {
    if (opener.size() == 2) return end_ - at >= 2 && at[1] == opener[1];
    return MatchesAt(at, opener, false);
  }

  // The hole of `string` that opens at `at`, if any.
  const HoleForm* HoleAt(const char* at, const StringForm& string) const {
    for (const HoleForm& hole : string.holes) {
      // Most stops are the closer or an escape: one byte turns them away.
      if (*at == hole.opener[0] && OpenerFollows(at, hole.opener)) return &hole;
    }
    return nullptr;
  }

  // Where a hole left its string: at its closer's end with the string's run open again, or,
  // when the text or the string's line ended first, there with the run closed.
  struct HoleEnd {
    const char* at;
    bool string_goes_on;
  };

  // A hole inside an open string run: the run closes around its code and opens again after
  // it. Deeper than kMaxHoleDepth (strings in holes in strings ...), an opener is string text.
  [[gnu::noinline, gnu::cold]] HoleEnd Hole(const char* at, const HoleForm& hole,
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

  const ByteSet& HoleSet(char open, char close, char format) {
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

  // The code of a hole as the top level reads it, up to its closer (or the format byte) at its
  // own level of brackets; returns where that stands, or the end of the text, or the end of
  // the line of a string that ends there.
  [[gnu::noinline, gnu::cold]] const char* HoleCode(const char* at, char open, char close,
                                                    const StringForm& string) {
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

  // A sigil and the name after it: the name is code, and the sigil too for `variable_code`
  // (which also takes shell's $1 and $? ...). A sigil before anything else is string text.
  [[gnu::noinline, gnu::cold]] const char* Variable(const char* at, const StringForm& string) {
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

  static const StringForm::EnclosedVariable* EnclosedSigil(const StringForm& string, char c) {
    for (const StringForm::EnclosedVariable& variable : string.enclosed_variables) {
      if (variable.sigil == c) return &variable;
    }
    return nullptr;
  }

  // The end of the variable whose first byte stands at `at`, or null: a name and the second
  // byte (a name's bytes are ASCII, and neither a blank, a line end, either byte nor the
  // string's closer: a double-byte pair cannot hide one);
  // else the first byte, then a digit, a "*" or a "~", its modifiers and a digit (%1, %*,
  // %~dp0); or the first byte doubled and a letter, or a "~", modifiers and a letter (%%i,
  // %%~ni).
  const char* EnclosedVariableEnd(const char* at, const StringForm::EnclosedVariable& variable,
                                  char string_closer) const {
    const char* name = at + 1;
    while (name < end_ && *name != variable.sigil && *name != variable.closer &&
           *name != string_closer && !IsBlank(*name) && *name != '\r' && *name != '\n' &&
           static_cast<unsigned char>(*name) < 0x80) {
      ++name;
    }
    // %1%2 is two arguments: a digit first is no name's.
    const bool argument =
        variable.arguments && at + 1 < end_ && at[1] >= '0' && at[1] <= '9';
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
  [[gnu::noinline, gnu::cold]] const char* EnclosedVariable(
      const char* at, const StringForm::EnclosedVariable& variable, const StringForm& string) {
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

  // From the opener (with its prefix) to the closer. A string that may not run past its line
  // ends before the line break, which is left to the top level; an escaped line break keeps any
  // string open. An unterminated string is closed at the end of the text.
  const char* QuotedString(const char* at, std::size_t opener_length, std::size_t form) {
    const StringForm& string = rules_.strings[form];
    const bool holes = HolesOpen(at, opener_length, string);
    if (holes || string.levels) return RichString(at, opener_length, form, holes);
    return StringText<false>(at, opener_length, form, string.closer, false);
  }

  // A string with holes or levels, kept out of the plain strings' loop.
  [[gnu::noinline, gnu::cold]] const char* RichString(const char* at, std::size_t opener_length,
                                                      std::size_t form, bool holes) {
    const StringForm& string = rules_.strings[form];
    const std::string levelled =
        string.levels ? LevelledCloser({at, opener_length}, string.opener) : std::string();
    const std::string_view closer = string.levels ? std::string_view(levelled) : string.closer;
    return StringText<true>(at, opener_length, form, closer, holes);
  }

  template <bool kRich>
  const char* StringText(const char* at, std::size_t opener_length, std::size_t form,
                         std::string_view closer, bool holes) {
    const StringForm& string = rules_.strings[form];
    const ByteSet& stops = StringSet(form, holes);
    const bool escape_first = string.escapes && string.escape != string.closer[0];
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
      } else if (escape_first && static_cast<unsigned char>(*at) == string.escape) {
        at = Escaped(at);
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
      } else if (string.escapes && static_cast<unsigned char>(*at) == string.escape) {
        at = Escaped(at);
      } else if (*at == '\r') {
        if (IsLineBreak(at) && !string.multiline) break;
        at = CarriageReturn<&MarkupWriter::LineBreak>(at);
      } else {
        EmitByte(at++);
      }
    }
    writer_.Close();
    return at;
  }

  // The escape byte at `at` and the byte it protects (a line break stays a line break).
  const char* Escaped(const char* at) {
    EmitByte(at++);
    if (at == end_) return at;
    if (*at == '\r') return CarriageReturn<&MarkupWriter::LineBreak>(at);
    EmitByte(at);
    return at + 1;
  }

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
  const bool words_looked_at_ =
      !rules_.word_label.empty() || rules_.capitalized != WordClass::None;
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

}  // namespace

void ScanWithRules(std::string_view text, MarkupWriter& writer, const SyntaxTables& tables,
                   const LanguageRules& rules) {
  RuleScanner scanner(text, writer, tables, rules);
  scanner.Scan();
}

}  // namespace tintra
