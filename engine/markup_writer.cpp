#include "engine/markup_writer.h"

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
  for (std::size_t i = 0; i + 1 < source.size(); ++i) {
    breaks += (source[i] == '\r') & (source[i + 1] == '\n');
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

// Sizing the result once: markup is rarely smaller than the source, often half as large again.
std::size_t EstimatedSize(std::string_view source) {
  return source.size() + source.size() / 2 + 256;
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
  if (show_line_numbers_) BuildLineNumbers(settings, source);
  out_.reserve(EstimatedSize(source));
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

void MarkupWriter::BuildLineNumbers(const ConversionSettings& settings, std::string_view source) {
  // Every number is as wide as the count of lines, padded with zeros.
  line_digits_.assign(DecimalDigits(CountLines(source)) - 1, '0');
  line_digits_ += '1';
  // The indent is made of entities in HTML even when spaces are copied as they are.
  line_number_tail_ = closing_;
  line_number_tail_ += Repeat(TextsOf(dialect_).space_unit, settings.m_nLineNumIndent);
}

void MarkupWriter::BeginText() {
  if (show_line_numbers_) LineNumberRun();
}

void MarkupWriter::LineNumberRun() {
  Open(RunClass::LineNumber);
  out_.append(line_digits_);
  out_.append(line_number_tail_);
  Increment(line_digits_);
}

bool MarkupWriter::LineBreak() {
  out_.append(break_text_);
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
