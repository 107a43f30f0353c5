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

namespace tintra {
namespace {

enum class OpenerKind : std::uint8_t { Line, Block, String };

struct Opener {
  std::string_view text;
  OpenerKind kind;
  std::size_t form;  // index into the rules' list of its kind
  bool word_like;    // made of word bytes only (REM): must end where the word ends
};

// A match of an opener at a position: its form and how many bytes it takes (prefix included).
struct OpenerMatch {
  const Opener* opener = nullptr;
  std::size_t length = 0;
};

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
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
        next_report_(writer.Sink() ? MarkupSink::kPassedSourceStep : SIZE_MAX),
        block_sets_(rules.block_comments.size()),
        string_sets_(rules.strings.size()) {
    CollectOpeners();
    PlanWordMask();
    std::vector<unsigned char> stops;
    for (unsigned byte = 0; byte < 256; ++byte) {
      if (opener_first_[byte]) stops.push_back(static_cast<unsigned char>(byte));
    }
    top_level_ = writer_.StretchKinds(stops, &word_bytes_);
    to_line_end_ = writer_.StretchKinds({});
    if (rules_.case_sensitive) CollectExactWords();
  }

  void Scan() {
    const char* at = begin_;
    while (at < end_) {
      if (static_cast<std::size_t>(at - begin_) >= next_report_) ReportProgress(at);
      at = writer_.Expand(at, end_, top_level_);
      if (at == end_) break;
      at = AtTopLevelStop(at);
    }
  }

 private:
  void CollectOpeners() {
    auto add = [this](std::string_view text, OpenerKind kind, std::size_t form) {
      // Only a comment marker can be a word (REM); a string opener of word bytes (Haskell's
      // "'" where "'" is a word byte) opens wherever a word could start.
      const bool word_like =
          kind != OpenerKind::String && std::all_of(text.begin(), text.end(), [this](char c) {
            return word_bytes_[static_cast<unsigned char>(c)];
          });
      openers_.push_back({text, kind, form, word_like});
    };
    for (std::size_t i = 0; i < rules_.line_comments.size(); ++i)
      add(rules_.line_comments[i].marker, OpenerKind::Line, i);
    for (std::size_t i = 0; i < rules_.block_comments.size(); ++i)
      add(rules_.block_comments[i].opener, OpenerKind::Block, i);
    for (std::size_t i = 0; i < rules_.strings.size(); ++i) {
      add(rules_.strings[i].opener, OpenerKind::String, i);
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
  }

  // Each word in the case of its list entry, for the languages whose words keep their case: the
  // folded index finds the candidates, this decides.
  void CollectExactWords() {
    const std::pair<const std::vector<std::string>*, WordClass> lists[] = {
        {&tables_.Keywords(), WordClass::Keyword},
        {&tables_.Macros(), WordClass::Macro},
        {&tables_.Registers(), WordClass::Register}};
    for (const auto& [list, word_class] : lists) {
      for (const std::string& entry : *list) {
        if (entry.empty()) continue;
        if (entry.size() > 8) {
          exact_words_.emplace(entry, word_class);
          continue;
        }
        short_count_ += 1;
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
      for (std::size_t i = SlotOf(head);; i = (i + 1) & (slots - 1)) {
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
  std::size_t SlotOf(std::uint64_t head) const {
    return static_cast<std::size_t>((head * 0x9E3779B97F4A7C15ULL) >> short_shift_);
  }
  WordClass ExactClass(std::string_view word) const {
    if (word.size() > 8) {
      const auto found = exact_words_.find(word);
      return found == exact_words_.end() ? WordClass::None : found->second;
    }
    const std::uint64_t head = HeadOf(word.data(), word.size());
    const std::size_t mask = short_heads_.size() - 1;
    for (std::size_t i = SlotOf(head);; i = (i + 1) & mask) {
      if (short_heads_[i] == head) return short_classes_[i];
      if (short_heads_[i] == 0) return WordClass::None;
    }
  }

  void ReportProgress(const char* at) {
    const auto offset = static_cast<std::size_t>(at - begin_);
    writer_.Sink()->PassedSource(offset);
    next_report_ = offset + MarkupSink::kPassedSourceStep;
  }

  bool IsWordByte(const char* at) const { return word_bytes_[static_cast<unsigned char>(*at)]; }
  bool IsLineBreak(const char* at) const { return *at == '\r' && at + 1 < end_ && at[1] == '\n'; }

  // Writes [at, at + length) through the byte rewrites; the range holds no CR.
  void Emit(const char* at, std::size_t length) { writer_.Expand(at, at + length, to_line_end_); }

  template <bool (MarkupWriter::*kLineBreak)()>
  const char* CarriageReturn(const char* at) {
    if (!IsLineBreak(at)) {
      writer_.Copy('\r');
      return at + 1;
    }
    return at + ((writer_.*kLineBreak)() ? 2 : 1);
  }

  const char* AtTopLevelStop(const char* at) {
    if (writer_.SecondOfPair(at)) {
      writer_.Copy(*at);
      return at + 1;
    }
    const auto byte = static_cast<unsigned char>(*at);
    if (word_bytes_[byte]) {
      const char* const word_end = WordEnd(at);
      // A word opens something only when an opener starts with its first byte and either that
      // opener is made of word bytes or the word is a prefix glued to an opener after it.
      if (opener_first_[byte] &&
          (word_led_[byte] ||
           (word_end < end_ && opener_first_[static_cast<unsigned char>(*word_end)]))) {
        if (const char* after = Opened(at)) return after;
      }
      return Word(at, word_end);
    }
    if (opener_first_[byte]) {
      if (const char* after = Opened(at)) return after;
    }
    if (byte == '\r') return CarriageReturn<&MarkupWriter::LineBreak>(at);
    Emit(at, 1);
    return at + 1;
  }

  // The comment or string that opens at `at`, written; null when none does.
  const char* Opened(const char* at) {
    const OpenerMatch match = MatchOpener(at);
    if (!match.opener) return nullptr;
    switch (match.opener->kind) {
      case OpenerKind::Line:
        return LineComment(at, match.length);
      case OpenerKind::Block:
        return BlockComment(at, match.opener->form);
      case OpenerKind::String:
        return QuotedString(at, match.length, match.opener->form);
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
                         swar::InRange7(low7, '0', '9') | swar::Equal7(low7, '_');
    for (std::size_t i = 0; i < word_mask_added_count_; ++i) {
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
  }

  bool MatchesAt(const char* at, std::string_view marker, bool fold) const {
    if (static_cast<std::size_t>(end_ - at) < marker.size()) return false;
    for (std::size_t i = 0; i < marker.size(); ++i) {
      if (fold ? FoldAscii(at[i]) != FoldAscii(marker[i]) : at[i] != marker[i]) return false;
    }
    return true;
  }

  bool PlaceAllows(const char* at, MarkerPlace place) const {
    if (place == MarkerPlace::Anywhere || at == begin_ || at[-1] == '\n') return true;
    return place == MarkerPlace::AfterBlank && (at[-1] == ' ' || at[-1] == '\t');
  }

  // The longest opener at `at`, which is a word start or a byte outside any word.
  OpenerMatch MatchOpener(const char* at) const {
    OpenerMatch best;
    for (std::uint16_t index : candidates_[static_cast<unsigned char>(*at)]) {
      const Opener& opener = openers_[index];
      for (std::size_t length : CandidateLengths(at, opener)) {
        if (length > best.length) best = {&opener, length};
      }
    }
    return best;
  }

  // The lengths (0 for none) of `opener` at `at`, bare and after a prefix.
  std::array<std::size_t, 2> CandidateLengths(const char* at, const Opener& opener) const {
    std::array<std::size_t, 2> lengths{};
    const bool fold = opener.word_like && !rules_.case_sensitive;
    if (MatchesAt(at, opener.text, fold) && Allowed(at, opener, opener.text.size())) {
      lengths[0] = opener.text.size();
    }
    if (opener.kind == OpenerKind::String) {
      const std::string& prefix = rules_.strings[opener.form].prefix;
      std::size_t run = 0;
      while (at + run < end_ && run < kMaxMarkerBytes && !prefix.empty() &&
             prefix.find(at[run]) != std::string::npos) {
        ++run;
      }
      // The prefix is the whole word before the opener: "buf" before a quote is no prefix "b".
      if (run > 0 && MatchesAt(at + run, opener.text, false)) {
        lengths[1] = run + opener.text.size();
      }
    }
    return lengths;
  }

  bool Allowed(const char* at, const Opener& opener, std::size_t length) const {
    if (opener.kind == OpenerKind::Line &&
        !PlaceAllows(at, rules_.line_comments[opener.form].place))
      return false;
    // A word-like marker is a whole word: "REMARK" is a word, "REM X" a comment.
    return !opener.word_like || at + length == end_ || !IsWordByte(at + length);
  }

  const char* Word(const char* at, const char* next) {
    const std::string_view word(at, static_cast<std::size_t>(next - at));
    const auto readable = static_cast<std::size_t>(end_ - at);
    WordClass word_class = tables_.ClassifyWord(word, readable);
    if (word_class != WordClass::None && rules_.case_sensitive) word_class = ExactClass(word);
    writer_.Word(word_class, word, readable);
    return next;
  }

  const char* LineComment(const char* at, std::size_t marker_length) {
    writer_.Open(RunClass::Comment);
    Emit(at, marker_length);
    at += marker_length;
    at = writer_.ExpandToLineEnd(at, end_, to_line_end_);
    writer_.Close();
    return at;
  }

  const ByteSet& BlockSet(std::size_t form) {
    if (!block_sets_[form]) {
      const BlockCommentForm& block = rules_.block_comments[form];
      std::vector<unsigned char> stops{static_cast<unsigned char>(block.closer[0])};
      if (rules_.nested_comments) stops.push_back(static_cast<unsigned char>(block.opener[0]));
      block_sets_[form] = std::make_unique<ByteSet>(writer_.StretchKinds(stops, nullptr));
    }
    return *block_sets_[form];
  }

  // From the opener to its closer; with nesting, an opener inside opens one more level. An
  // unterminated comment is closed at the end of the text.
  const char* BlockComment(const char* at, std::size_t form) {
    const BlockCommentForm& block = rules_.block_comments[form];
    const ByteSet& stops = BlockSet(form);
    writer_.Open(RunClass::Comment);
    Emit(at, block.opener.size());
    at += block.opener.size();
    std::size_t depth = 1;
    while (true) {
      at = writer_.Expand(at, end_, stops);
      if (at == end_) break;
      if (writer_.SecondOfPair(at)) {
        writer_.Copy(*at++);
      } else if (MatchesAt(at, block.closer, false)) {
        Emit(at, block.closer.size());
        at += block.closer.size();
        if (--depth == 0) {
          writer_.Close();
          return at;
        }
      } else if (rules_.nested_comments && MatchesAt(at, block.opener, false)) {
        Emit(at, block.opener.size());
        at += block.opener.size();
        ++depth;
      } else if (*at == '\r') {
        at = CarriageReturn<&MarkupWriter::LineBreakInBlockComment>(at);
      } else {
        Emit(at++, 1);
      }
    }
    writer_.Close();
    return at;
  }

  const ByteSet& StringSet(std::size_t form) {
    if (!string_sets_[form]) {
      const StringForm& string = rules_.strings[form];
      std::vector<unsigned char> stops{static_cast<unsigned char>(string.closer[0])};
      if (string.escapes) stops.push_back(string.escape);
      string_sets_[form] = std::make_unique<ByteSet>(writer_.StretchKinds(stops, nullptr));
    }
    return *string_sets_[form];
  }

  // From the opener (with its prefix) to the closer. A string that may not run past its line
  // ends before the line break, which is left to the top level; an escaped line break keeps any
  // string open. An unterminated string is closed at the end of the text.
  const char* QuotedString(const char* at, std::size_t opener_length, std::size_t form) {
    const StringForm& string = rules_.strings[form];
    const ByteSet& stops = StringSet(form);
    const bool escape_first = string.escapes && string.escape != string.closer[0];
    writer_.Open(RunClass::Quotation);
    Emit(at, opener_length);
    at += opener_length;
    while (true) {
      at = writer_.Expand(at, end_, stops);
      if (at == end_) break;
      if (writer_.SecondOfPair(at)) {
        writer_.Copy(*at++);
      } else if (escape_first && static_cast<unsigned char>(*at) == string.escape) {
        at = Escaped(at);
      } else if (MatchesAt(at, string.closer, false)) {
        const std::size_t size = string.closer.size();
        if (string.doubled && MatchesAt(at + size, string.closer, false)) {
          Emit(at, 2 * size);
          at += 2 * size;
          continue;
        }
        Emit(at, size);
        writer_.Close();
        return at + size;
      } else if (string.escapes && static_cast<unsigned char>(*at) == string.escape) {
        at = Escaped(at);
      } else if (*at == '\r') {
        if (IsLineBreak(at) && !string.multiline) break;
        at = CarriageReturn<&MarkupWriter::LineBreak>(at);
      } else {
        Emit(at++, 1);
      }
    }
    writer_.Close();
    return at;
  }

  // The escape byte at `at` and the byte it protects (a line break stays a line break).
  const char* Escaped(const char* at) {
    Emit(at++, 1);
    if (at == end_) return at;
    if (*at == '\r') return CarriageReturn<&MarkupWriter::LineBreak>(at);
    Emit(at, 1);
    return at + 1;
  }

  const char* begin_;
  const char* end_;
  MarkupWriter& writer_;
  const SyntaxTables& tables_;
  const LanguageRules& rules_;
  const std::array<bool, 256>& word_bytes_;
  std::size_t next_report_;
  std::vector<Opener> openers_;
  std::array<bool, 256> opener_first_{};
  std::array<std::vector<std::uint16_t>, 256> candidates_;
  // Word bytes are letters, digits and "_" and these.
  const std::array<bool, 256> plain_word_bytes_ = LanguageRules::DefaultWordBytes();
  std::array<unsigned char, 6> word_mask_added_{};
  std::size_t word_mask_added_count_ = 0;
  bool word_mask_by_swar_ = false;
  // Word bytes that begin an opener themselves (REM, E'), not only as a prefix.
  std::array<bool, 256> word_led_{};
  ByteSet top_level_{};
  ByteSet to_line_end_{};
  std::vector<std::unique_ptr<ByteSet>> block_sets_;
  std::vector<std::unique_ptr<ByteSet>> string_sets_;
  // The words of a case-sensitive language with their case: those of at most eight bytes in an
  // open table by their bytes, longer ones in a map.
  std::unordered_map<std::string_view, WordClass> exact_words_;
  std::vector<std::pair<std::string_view, WordClass>> short_entries_;
  std::size_t short_count_ = 0;
  std::vector<std::uint64_t> short_heads_;
  std::vector<WordClass> short_classes_;
  unsigned short_shift_ = 64;
};

}  // namespace

void ScanWithRules(std::string_view text, MarkupWriter& writer, const SyntaxTables& tables,
                   const LanguageRules& rules) {
  RuleScanner scanner(text, writer, tables, rules);
  scanner.Scan();
}

}  // namespace tintra
