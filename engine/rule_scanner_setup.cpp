// The scanner's tables, built once per conversion from the language's rules: its openers and
// the bytes each may start at, the exact words of a language whose words keep their case, and
// how a word's end is found.
#include "engine/rule_scanner.h"

#include <algorithm>
#include <bit>

namespace tintra::rule_scanning {

RuleScanner::RuleScanner(std::string_view text, MarkupWriter& writer, const SyntaxTables& tables,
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

// The bytes the top level stops at besides words and CR: the first bytes of openers.
std::vector<unsigned char> RuleScanner::TopLevelStops() const {
  std::vector<unsigned char> stops;
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (opener_first_[byte]) stops.push_back(static_cast<unsigned char>(byte));
  }
  return stops;
}

void RuleScanner::CollectOpeners() {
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
      for (char c : rules_.strings[opener.form].prefix) mark(static_cast<unsigned char>(c), false);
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
void RuleScanner::CollectExactWords() {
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

void RuleScanner::PlanWordMask() {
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

}  // namespace tintra::rule_scanning
