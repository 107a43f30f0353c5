#include "engine/markup_writer.h"

#include <cstring>

namespace tintra {
namespace {

// The fixed texts of one dialect.
struct DialectTexts {
  std::string_view opening_prefix;
  std::string_view opening_suffix;
  std::string_view closing;
  std::string_view quote;
  std::string_view space_unit;  // one unit of a tab or of the line-number indent
  std::string_view lt;
  std::string_view gt;
};

constexpr DialectTexts kHtmlTexts = {"<font color=", ">",    "</font>", "&quot;",
                                     "&nbsp;",       "&lt;", "&gt;"};
constexpr DialectTexts kUbbTexts = {"[color=", "]", "[/color]", "\"", " ", "<", ">"};

const DialectTexts& TextsOf(MarkupDialect dialect) {
  return dialect == MarkupDialect::HTML ? kHtmlTexts : kUbbTexts;
}

std::string Repeat(std::string_view unit, std::int32_t count) {
  std::string text;
  for (std::int32_t i = 0; i < count; ++i) text += unit;
  return text;
}

// In HTML the switch chooses "<br>" or the source's own CR LF; bulletin boards get a bare CR.
std::string_view BreakText(MarkupDialect dialect, const ConversionSettings& settings) {
  if (dialect == MarkupDialect::UBB) return "\r";
  return IsSwitchOn(settings.m_nCrlfToBr) ? "<br>" : "\r\n";
}

std::uint64_t CountLines(std::string_view source) {
  std::uint64_t breaks = 0;
  const char* at = source.data();
  const char* const end = at + source.size();
  // memchr skips the long stretches between line ends far faster than a byte loop.
  while (at < end) {
    const void* cr = std::memchr(at, '\r', static_cast<std::size_t>(end - at));
    if (cr == nullptr) break;
    at = static_cast<const char*>(cr) + 1;
    breaks += at < end && *at == '\n';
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

// Adds one to a zero-padded decimal number in place.
void Increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');  // wider than the count: cannot happen, but stay a number
}

// Reserving once: HTML markup of real code is two to four times the source, bulletin board
// markup up to twice; line numbers add a fixed run per line. Reserved memory that is never
// written is never touched.
std::size_t EstimatedSize(MarkupDialect dialect, std::string_view source, std::uint64_t lines,
                          std::size_t line_overhead) {
  const std::size_t factor = dialect == MarkupDialect::HTML ? 4 : 2;
  return source.size() * factor + static_cast<std::size_t>(lines) * line_overhead + 256;
}

}  // namespace

MarkupWriter::MarkupWriter(MarkupDialect dialect, const ConversionSettings& settings,
                           bool show_line_numbers, std::string_view source)
    : dialect_(dialect), show_line_numbers_(show_line_numbers) {
  const DialectTexts& texts = TextsOf(dialect);
  const std::int32_t colors[] = {settings.m_clrKeyword,  settings.m_clrMacro,
                                 settings.m_clrRegister, settings.m_clrQuotation,
                                 settings.m_clrComment,  settings.m_clrLineNum};
  for (std::size_t run = 0; run < openings_.size(); ++run) {
    std::string& opening = openings_[run];
    opening.assign(texts.opening_prefix);
    opening += FormatColor(colors[run]);
    opening += texts.opening_suffix;
  }
  closing_.assign(texts.closing);
  quote_.assign(texts.quote);
  break_text_.assign(BreakText(dialect, settings));
  BuildRewrites(dialect, settings);
  std::uint64_t lines = 0;
  if (show_line_numbers_) lines = BuildLineNumbers(settings, source);
  const std::size_t line_overhead =
      openings_[static_cast<std::size_t>(RunClass::LineNumber)].size() + line_digits_.size() +
      line_number_tail_.size();
  out_.Reserve(EstimatedSize(dialect, source, lines, line_overhead));
}

void MarkupWriter::BuildRewrites(MarkupDialect dialect, const ConversionSettings& settings) {
  const DialectTexts& texts = TextsOf(dialect);
  std::size_t next = 1;
  auto add = [&](unsigned char byte, std::string text) {
    if (text.size() == 1 && text[0] == static_cast<char>(byte)) return;  // copied as it is
    rewrites_[next] = std::move(text);
    rewrite_index_[byte] = static_cast<std::uint8_t>(next++);
  };
  add('<', std::string(texts.lt));
  add('>', std::string(texts.gt));
  if (dialect == MarkupDialect::HTML && IsSwitchOn(settings.m_nSpaceToNbsp)) add(' ', "&nbsp;");
  // A tab is always the same number of units, whatever column it stands in.
  if (IsSwitchOn(settings.m_nTabToSpace)) add('\t', Repeat(texts.space_unit, settings.m_nTabSpace));
}

std::uint64_t MarkupWriter::BuildLineNumbers(const ConversionSettings& settings,
                                             std::string_view source) {
  const std::uint64_t lines = CountLines(source);
  // Every number is as wide as the count of lines, padded with zeros.
  line_digits_.assign(DecimalDigits(lines) - 1, '0');
  line_digits_ += '1';
  // The indent is made of entities in HTML even when spaces are copied as they are.
  line_number_tail_ = closing_;
  line_number_tail_ += Repeat(TextsOf(dialect_).space_unit, settings.m_nLineNumIndent);
  return lines;
}

void MarkupWriter::BeginText() {
  if (show_line_numbers_) LineNumberRun();
}

void MarkupWriter::LineNumberRun() {
  Open(RunClass::LineNumber);
  out_.Append(line_digits_);
  out_.Append(line_number_tail_);
  Increment(line_digits_);
}

bool MarkupWriter::LineBreak() {
  out_.Append(break_text_);
  if (show_line_numbers_) LineNumberRun();
  return show_line_numbers_;
}

bool MarkupWriter::LineBreakInBlockComment() {
  const bool split_run = dialect_ == MarkupDialect::UBB && show_line_numbers_;
  if (split_run) Close();
  const bool consumed = LineBreak();
  if (split_run) Open(RunClass::Comment);
  return consumed;
}

}  // namespace tintra
