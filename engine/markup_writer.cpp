#include "engine/markup_writer.h"

#include "engine/line_breaks.h"
#include "engine/stretch_plan.h"
#include "engine/swar.h"
#include "engine/word_bytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace tintra {
namespace {

// Every byte as its own replacement, packed as ByteSet keeps it.
constexpr std::size_t kPackedSizeAt = 7;
constexpr std::array<std::uint64_t, 256> kIdentityPacked = [] {
  std::array<std::uint64_t, 256> packed{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    // The byte first in memory, its length 1 last.
    packed[byte] = std::endian::native == std::endian::little
                       ? byte | std::uint64_t{1} << (8 * kPackedSizeAt)
                       : std::uint64_t{byte} << 56 | 1;
  }
  return packed;
}();

// A colour's "#RRGGBB" between the opening's prefix and suffix, as FormatColor writes it.
constexpr std::size_t kColorSize = 7;
constexpr bool RunPiecesFitABlock(const DialectRules& rules) {
  return rules.opening_prefix.size() + kColorSize + rules.opening_suffix.size() <=
             MarkupWriter::kRunBlock &&
         rules.closing.size() <= MarkupWriter::kRunBlock;
}
static_assert(RunPiecesFitABlock(kHtmlRules) && RunPiecesFitABlock(kUbbRules));
// Every piece of the pool is followed by kSlack bytes, so a block is readable from each.
static_assert(MarkupWriter::kRunBlock <= kSlack);

std::string Repeat(std::string_view unit, std::int32_t count) {
  std::string text;
  for (std::int32_t i = 0; i < count; ++i) text += unit;
  return text;
}

// The dialect's own break text, or the one the switch chooses: "<br>" or the source's CR LF.
std::string_view BreakText(MarkupDialect dialect, const ConversionSettings& settings) {
  const DialectRules& rules = RulesOf(dialect);
  if (!rules.break_text.empty()) return rules.break_text;
  return IsSwitchOn(settings.m_nCrlfToBr) ? "<br>" : "\r\n";
}

std::uint64_t CountLinesIn(std::string_view source) {
  return CountCrLf(source) + 1;
}

// The same, telling `sink` (when there is one) how far the count has read.
std::uint64_t CountLines(std::string_view source, MarkupSink* sink = nullptr) {
  if (sink == nullptr) return CountLinesIn(source);
  std::uint64_t breaks = 0;
  const std::size_t step = MarkupSink::kPassedSourceStep;
  // Pieces overlap by one byte, so a CR LF across their border is counted in the first.
  for (std::size_t at = 0; at < source.size(); at += step) {
    breaks += CountLinesIn(source.substr(at, step + 1)) - 1;
    sink->PassedSource(std::min(at + step, source.size()));
  }
  return breaks + 1;
}

std::size_t DecimalDigits(std::uint64_t value) {
  std::size_t digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

// The break text and line-number run written per line: break, opening with its "#RRGGBB",
// the digits, closing, indent.
std::size_t LineRunSize(MarkupDialect dialect, const ConversionSettings& settings,
                        std::uint64_t lines) {
  const DialectRules& texts = RulesOf(dialect);
  const std::size_t indent = static_cast<std::size_t>(std::max(settings.m_nLineNumIndent, 0));
  return BreakText(dialect, settings).size() + texts.opening_prefix.size() + kColorSize +
         texts.opening_suffix.size() + DecimalDigits(lines) + texts.closing.size() +
         indent * texts.space_unit.size();
}

// Reserving once: the markup of real code is at most the dialect's factor times the source;
// line numbers add a fixed run per line. A short estimate costs a second buffer and a copy of
// everything so far, while reserved memory that is never written is never touched, so the estimate
// errs high.
std::size_t EstimatedSize(MarkupDialect dialect, const ConversionSettings& settings,
                          std::string_view source, std::uint64_t lines) {
  const std::size_t factor = RulesOf(dialect).size_factor;
  const std::size_t line_runs =
      lines == 0 ? 0 : static_cast<std::size_t>(lines) * LineRunSize(dialect, settings, lines);
  return source.size() * factor + line_runs + 4096;
}

}  // namespace

MarkupWriter::MarkupWriter(MarkupDialect dialect, const ConversionSettings& settings,
                           bool show_line_numbers, std::string_view source, TextEncoding encoding)
    : dialect_(dialect),
      show_line_numbers_(show_line_numbers),
      break_takes_lf_(!RulesOf(dialect).lf_follows_break),
      text_begin_(source.data()),
      pairs_double_bytes_(encoding == TextEncoding::CodePage) {
  const std::uint64_t lines = BuildAllTexts(settings, source);
  out_.Reserve(EstimatedSize(dialect, settings, source, lines));
}

MarkupWriter::MarkupWriter(MarkupDialect dialect, const ConversionSettings& settings,
                           bool show_line_numbers, std::string_view source, TextEncoding encoding,
                           MarkupSink& sink, std::size_t block_size)
    : dialect_(dialect),
      show_line_numbers_(show_line_numbers),
      break_takes_lf_(!RulesOf(dialect).lf_follows_break),
      text_begin_(source.data()),
      pairs_double_bytes_(encoding == TextEncoding::CodePage) {
  out_.StreamTo(sink, block_size);
  BuildAllTexts(settings, source);
}

std::uint64_t MarkupWriter::BuildAllTexts(const ConversionSettings& settings,
                                          std::string_view source) {
  BuildTexts(dialect_, settings);
  BuildSlots(dialect_, settings);
  std::uint64_t lines = 0;
  if (show_line_numbers_) lines = BuildLineNumbers(settings, source);
  PlacePieces();
  return lines;
}

void MarkupWriter::BuildTexts(MarkupDialect dialect, const ConversionSettings& settings) {
  const DialectRules& texts = RulesOf(dialect);
  const std::int32_t colors[] = {settings.m_clrKeyword,  settings.m_clrMacro,
                                 settings.m_clrRegister, settings.m_clrQuotation,
                                 settings.m_clrComment,  settings.m_clrLineNum};
  for (std::size_t run = 0; run < opening_texts_.size(); ++run) {
    std::string& opening = opening_texts_[run];
    opening.assign(texts.opening_prefix);
    opening += FormatColor(colors[run]);
    opening += texts.opening_suffix;
  }
  closing_text_.assign(texts.closing);
  quote_text_.assign(texts.quote);
  break_text_text_.assign(BreakText(dialect, settings));
}

void MarkupWriter::BuildSlots(MarkupDialect dialect, const ConversionSettings& settings) {
  const DialectRules& texts = RulesOf(dialect);
  auto add = [&](unsigned char byte, std::string text) {
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) == byte) return;  // unchanged
    rewritten_bytes_.Add(byte);
    rewrites_[byte] = std::move(text);
  };
  add('<', std::string(texts.lt));
  add('>', std::string(texts.gt));
  add('&', std::string(texts.ampersand));
  add('[', std::string(texts.bracket));
  if (texts.spaces_as_units && IsSwitchOn(settings.m_nSpaceToNbsp)) {
    add(' ', std::string(texts.space_unit));
  }
  // A tab is always the same number of units, whatever column it stands in.
  if (IsSwitchOn(settings.m_nTabToSpace)) add('\t', Repeat(texts.space_unit, settings.m_nTabSpace));
  // Every byte is itself until one of the few rewritten ones says otherwise.
  base_rules_.packed = kIdentityPacked;
  for (unsigned char byte : rewritten_bytes_) {
    base_rules_.special.Add(byte);
    const std::string& text = rewrites_[byte];
    if (text.size() >= StretchCopy::kPackedStore) {
      base_rules_.kinds[byte] = StretchByte::Long;  // written on its own
      base_rules_.packed[byte] = StretchRules::kHalt;
      continue;
    }
    char slot[StretchCopy::kPackedStore] = {};
    std::memcpy(slot, text.data(), text.size());
    slot[kPackedSizeAt] = static_cast<char>(text.size());
    base_rules_.kinds[byte] = StretchByte::Rewrite;
    std::memcpy(&base_rules_.packed[byte], slot, sizeof slot);
  }
}

StretchRules MarkupWriter::ContextRules(std::initializer_list<unsigned char> stops,
                                        bool words_stop) const {
  StretchRules rules = base_rules_;
  auto stop = [&](unsigned char byte) {
    rules.kinds[byte] = StretchByte::Stop;
    rules.packed[byte] = StretchRules::kHalt;
  };
  stop('\r');
  rules.special.Add('\r');
  for (unsigned char byte : stops) {
    stop(byte);
    rules.special.Add(byte);
  }
  rules.words_stop = words_stop;
  if (words_stop) {
    for (unsigned char byte : kWordByteList) stop(byte);
  }
  return rules;
}

ByteSet MarkupWriter::StretchKinds(const std::vector<unsigned char>& stops,
                                   const std::array<bool, 256>* word_bytes) const {
  StretchRules rules = ContextRules({}, false);
  for (unsigned char byte : stops) {
    rules.kinds[byte] = StretchByte::Stop;
    rules.packed[byte] = StretchRules::kHalt;
    rules.special.Add(byte);
  }
  if (word_bytes) {
    rules.words_stop = true;
    for (unsigned byte = 0; byte < 256; ++byte) {
      if (!(*word_bytes)[byte]) continue;
      rules.kinds[byte] = StretchByte::Stop;
      rules.packed[byte] = StretchRules::kHalt;
    }
  }
  return ByteSet{rules, PlanStretch(rules, CurrentScanPath())};
}

ByteSet MarkupWriter::StretchKinds(std::initializer_list<unsigned char> stops,
                                   bool words_stop) const {
  const StretchRules rules = ContextRules(stops, words_stop);
  return ByteSet{rules, PlanStretch(rules, CurrentScanPath())};
}

std::uint64_t MarkupWriter::BuildLineNumbers(const ConversionSettings& settings,
                                             std::string_view source) {
  const std::uint64_t lines = CountLines(source, out_.Sink());
  // Every number is as wide as the count of lines, padded with zeros.
  std::string digits(DecimalDigits(lines) - 1, '0');
  digits += '1';
  line_run_ = break_text_text_;
  line_break_size_ = line_run_.size();
  line_run_ += opening_texts_[static_cast<std::size_t>(RunClass::LineNumber)];
  digits_at_ = line_run_.size();
  digits_size_ = digits.size();
  line_run_ += digits;
  line_run_ += closing_text_;
  // The indent is made of entities in HTML even when spaces are copied as they are.
  line_run_ += Repeat(RulesOf(dialect_).space_unit, settings.m_nLineNumIndent);
  line_run_size_ = line_run_.size();
  line_run_.append(kSlack, '\0');
  return lines;
}

void MarkupWriter::PlacePieces() {
  std::string* texts[] = {&opening_texts_[0], &opening_texts_[1], &opening_texts_[2],
                          &opening_texts_[3], &opening_texts_[4], &opening_texts_[5],
                          &closing_text_,     &quote_text_,       &break_text_text_};
  Piece* pieces[] = {&openings_[0], &openings_[1], &openings_[2], &openings_[3], &openings_[4],
                     &openings_[5], &closing_,     &quote_,       &break_text_};
  constexpr std::size_t kCount = sizeof pieces / sizeof pieces[0];
  static_assert(kCount == sizeof texts / sizeof texts[0]);
  std::size_t offsets[kCount];
  for (std::size_t i = 0; i < kCount; ++i) {
    offsets[i] = pool_.size();
    pool_ += *texts[i];
    pool_.append(kSlack, '\0');
  }
  std::array<std::size_t, 256> rewrite_offsets{};
  for (unsigned char byte : rewritten_bytes_) {
    rewrite_offsets[byte] = pool_.size();
    pool_ += rewrites_[byte];
    pool_.append(kSlack, '\0');
  }
  // The pool is complete: from here on its bytes stay where they are.
  for (std::size_t i = 0; i < kCount; ++i) {
    *pieces[i] = Piece{pool_.data() + offsets[i], texts[i]->size()};
  }
  for (unsigned char byte : rewritten_bytes_) {
    long_rewrites_[byte] = Piece{pool_.data() + rewrite_offsets[byte], rewrites_[byte].size()};
  }
  word_openings_[static_cast<std::size_t>(WordClass::None)] = Piece{closing_.data, 0};
  word_closings_[static_cast<std::size_t>(WordClass::None)] = Piece{closing_.data, 0};
  const std::pair<WordClass, RunClass> classes[] = {{WordClass::Keyword, RunClass::Keyword},
                                                    {WordClass::Macro, RunClass::Macro},
                                                    {WordClass::Register, RunClass::Register}};
  for (const auto& [word_class, run] : classes) {
    word_openings_[static_cast<std::size_t>(word_class)] = openings_[static_cast<std::size_t>(run)];
    word_closings_[static_cast<std::size_t>(word_class)] = closing_;
  }
  // PutRun copies whole blocks: a longer opening (a colour text grown past kColorSize) would
  // copy bytes of the next piece into the page. The compile-time check above counts on it.
  for (const Piece& piece : openings_) {
    if (piece.size > kRunBlock) std::abort();
  }
  if (closing_.size > kRunBlock) std::abort();
}

// Paired from the start of the text, a byte outside 0x81-0xFE never begins a character that
// goes on into the next byte, so a run of bytes in that range after one (or at the start)
// begins a character with its first byte, and its bytes pair off two by two. The byte at `at`
// is the second of a pair exactly when the run right before it has an odd length. The walk back
// stops at the first byte outside the run, which the rewritten byte itself is: no byte of the
// text is walked over twice.
bool MarkupWriter::EndsDoubleByte(const char* at) const {
  const char* lead = at;
  while (lead > text_begin_ && IsDoubleByteLead(static_cast<unsigned char>(lead[-1]))) --lead;
  return (at - lead) % 2 == 1;
}

void MarkupWriter::BeginText() {
  if (!show_line_numbers_) return;
  const Piece run{line_run_.data() + line_break_size_, line_run_size_ - line_break_size_};
  Put(run);
  NextLineNumber();
}

// The carry of NextLineNumber.
void MarkupWriter::CarryLineNumber() {
  for (std::size_t i = digits_at_ + digits_size_; i-- > digits_at_;) {
    if (line_run_[i] != '9') {
      ++line_run_[i];
      return;
    }
    line_run_[i] = '0';
  }
  // Wider than the count: cannot happen, but stay a number.
  line_run_.insert(line_run_.begin() + static_cast<std::ptrdiff_t>(digits_at_), '1');
  ++digits_size_;
  ++line_run_size_;
}

bool MarkupWriter::LineBreakInBlockComment() {
  const bool split_run = !RulesOf(dialect_).runs_nest && show_line_numbers_;
  if (split_run) Close();
  const bool consumed = LineBreak();
  if (split_run) Open(RunClass::Comment);
  return consumed;
}

}  // namespace tintra
