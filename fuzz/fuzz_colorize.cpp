// The built-in scanners and the rules scanner with a few rule sets, on arbitrary bytes, with
// every option combination taken from the input's first bytes. The rule sets use no marker
// made of the bytes of a UBB colour run ("[", "=", "#", "/", "]" and its letters), so that the
// bracket text of the source stays inert there too. Checked on each run:
// - the same input gives the same bytes again, from each form of the byte loops (shuffle, SSE2,
//   scalar) where this build and processor have it, and no dialect gives no markup;
// - every run the writer opens it closes; a run nests only as a line number inside a comment or
//   a string; with line numbers on there is exactly one line-number run per line;
// - in HTML every "<" and ">" of the output belongs to a tag the writer wrote, so none of the
//   source's reaches the output unrewritten, and there is one "<br>" per CR LF when asked for.
// UBB makes every "[" of the source inert except the second byte of a GBK character, which it
// copies, so there the writer's runs are counted as the output's openings and closings less the
// ones the source's text still forms: the fixed word lists hold no word of that bracket text,
// and no delimiter a scanner acts on occurs in it, so each of them reaches the output intact and
// none is formed across a boundary.
// - the text a reader sees is the source: the markup with its tags, entities, line-number runs
//   and inert "[" pairs taken out, and its line breaks read back, equals the source with the
//   tab rule applied; and in code-page text no tag stands between the two bytes of a
//   double-byte character.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/colorizer.h"
#include "engine/language_section.h"
#include "engine/scan_path.h"
#include "fuzz/fuzz_check.h"

namespace tintra {
namespace {

constexpr std::size_t kOptionBytes = 6;
// The six runs in the order of their colours in the settings.
constexpr std::size_t kRuns = 6;
constexpr std::size_t kQuotation = 3;
constexpr std::size_t kComment = 4;
constexpr std::size_t kLineNumber = 5;

struct Setup {
  ConversionSettings settings;
  ColorizeOptions options;
  std::array<std::string, kRuns> colors;  // as the markup writes them, all different
};

// 0, 1, 2 and -1: on, off, and two values that count as off.
std::int32_t SwitchValue(unsigned bits) {
  constexpr std::int32_t kValues[] = {0, 1, 2, -1};
  return kValues[bits & 3];
}

// Mostly small counts, sometimes the extremes a hand-edited file may hold.
std::int32_t CountValue(std::uint8_t byte) {
  if (byte == 0x7F) return 2000000000;
  if (byte == 0x80) return INT32_MIN;
  return static_cast<std::int8_t>(byte) % 24;
}

Setup SetupFrom(const std::uint8_t* bytes) {
  Setup setup;
  const unsigned dialect = bytes[0] & 3;
  if (dialect == 1) setup.options.dialect = MarkupDialect::UBB;
  if (dialect == 2) setup.options.dialect = std::nullopt;
  setup.options.show_line_numbers = (bytes[0] & 4) != 0;
  if ((bytes[0] & 0x80) != 0) setup.options.encoding = TextEncoding::Utf8;
  ConversionSettings& s = setup.settings;
  s.m_nTabToSpace = SwitchValue(bytes[0] >> 3);
  s.m_nSpaceToNbsp = SwitchValue(bytes[0] >> 5);
  s.m_nCrlfToBr = SwitchValue(bytes[1]);
  s.m_nTabSpace = CountValue(bytes[2]);
  s.m_nLineNumIndent = CountValue(bytes[3]);
  std::int32_t* colors[] = {&s.m_clrKeyword,   &s.m_clrMacro,   &s.m_clrRegister,
                            &s.m_clrQuotation, &s.m_clrComment, &s.m_clrLineNum};
  for (std::size_t run = 0; run < kRuns; ++run) {
    // The red byte tells the runs apart; the top byte, which is ignored, varies too.
    const std::uint32_t value = std::uint32_t{bytes[4]} << 24 | std::uint32_t{bytes[5]} << 16 |
                                std::uint32_t{bytes[1]} << 8 | static_cast<std::uint32_t>(run);
    *colors[run] = static_cast<std::int32_t>(value);
    setup.colors[run] = FormatColor(*colors[run]);
  }
  return setup;
}

// None of these words can be part of "[color=#RRGGBB]" or "[/color]".
const SyntaxTables& Tables() {
  static const SyntaxTables tables({"int", "return", "#include", "mov", "a", "x.y", "?"},
                                   {"NULL", "INT", "__FILE__", "mov eax"},
                                   {"eax", "al", "r8", "ds:"});
  return tables;
}

// Rule sets with each kind of rule: nesting, prefixes, escapes of their own (of several bytes,
// one led by its closer), bytes that carry a string over its line break, doubled closers, word
// bytes, word-like markers, markers bound to their place and argument lists.
LanguageRules RulesOf(const char* section) {
  const ParsedLanguageSection parsed =
      ParseLanguageSection(std::string("[Language]\nLabel=Fuzz\n") + section);
  FUZZ_CHECK(!parsed.error && parsed.present);
  return parsed.section.rules;
}

std::string ColorizeNested(std::string_view text, const ConversionSettings& settings,
                           const ColorizeOptions& options, const SyntaxTables& tables) {
  static const LanguageRules rules = RulesOf(
      "CaseSensitive=1\nLineComment=--\nBlockComment={- -}\nNestedComments=1\n"
      "String=\"\"\" \"\"\" multiline prefix=bB\nString=' '\nString=\" \" escape=` doubled\n"
      "CapitalizedWords=macro\nArgumentList=( ) exactwords hole=${ hole=$ENV{\n");
  ColorizeOptions with_rules = options;
  with_rules.rules = &rules;
  return Colorize(SourceKind::Rules, text, settings, with_rules, tables);
}

std::string ColorizeWordy(std::string_view text, const ConversionSettings& settings,
                          const ColorizeOptions& options, const SyntaxTables& tables) {
  static const LanguageRules rules = RulesOf(
      "WordBytes=$@\nLineComment=% afterblank\nLineComment=REM\nLineComment=; linestart\n"
      "LineComment=# commandstart notafter=$\nCodeEscape=\\\nBlockComment={+ +} nested\n"
      "BlockComment=(* *)\nString=@\" \" noescape doubled multiline\n"
      "String=' ' noescape doubled\nString=$( ) multiline notbefore='\n"
      "String=` ` escape=$\\ continued=\\\nString=~ ~ escape=~%% continued=^\n");
  ColorizeOptions with_rules = options;
  with_rules.rules = &rules;
  return Colorize(SourceKind::Rules, text, settings, with_rules, tables);
}

// Literals that read what stands around them: regular expressions after an operator,
// heredocs, quote operators with nesting delimiters, holes in strings, long brackets, symbols
// and hash labels. The regular expression's delimiter is "!": "/" is a byte of "[/color]",
// which GBK text may carry through as it is.
std::string ColorizeScripted(std::string_view text, const ConversionSettings& settings,
                             const ColorizeOptions& options, const SyntaxTables& tables) {
  static const LanguageRules rules = RulesOf(
      "CaseSensitive=1\nWordBytes=$\nLineComment=# afterblank\nBlockComment=--[[ ]] levels\n"
      "String=\" \" multiline hole=${ codehole=$( codevar=$\nString=` ` multiline hole=${\n"
      "String=' ' char prefix=b\nString=[[ ]] noescape multiline levels\n"
      "String=f\" \" hole={ format=:\n"
      "Regex=! ! after=(,=:[&|?{};~ words=return,split spaced\nHeredoc=<< indent=-~ blanks\n"
      "Heredoc=<<< indented trail\nQuoteOperator=q qw %w\nQuoteOperator=s tr twoparts flags\n"
      "Symbol=:\nWordLabel=:\n");
  ColorizeOptions with_rules = options;
  with_rules.rules = &rules;
  return Colorize(SourceKind::Rules, text, settings, with_rules, tables);
}

// Settings files: headers as keywords, values as strings that a backslash carries on, quotes
// where a value starts, blocks of text, tags. No
// separator is a byte of "[color=#RRGGBB]", which GBK text may carry through as it is.
std::string ColorizeSettings(std::string_view text, const ConversionSettings& settings,
                             const ColorizeOptions& options, const SyntaxTables& tables) {
  static const LanguageRules rules = RulesOf(
      "LineComment=; afterblank notafter=$\nLineComment=# linestart\nSectionHeader=[ ]\nKeyValue=: "
      "%\n"
      "String=\" \" after=:-[{,\nString=' ' noescape doubled after=:-[{,\n"
      "ContinuedValues=1\nBlockText=| > after=:-?\nWordMark=! keyword\nWordMark=!! register\n");
  ColorizeOptions with_rules = options;
  with_rules.rules = &rules;
  return Colorize(SourceKind::Rules, text, settings, with_rules, tables);
}

std::size_t Count(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + piece.size())) {
    ++count;
  }
  return count;
}

std::size_t LineCount(std::string_view text) {
  return Count(text, "\r\n") + 1;
}

std::string Opening(MarkupDialect dialect, const std::string& color) {
  switch (dialect) {
    case MarkupDialect::HTML:
      return "<font color=" + color + ">";
    case MarkupDialect::UBB:
      return "[color=" + color + "]";
  }
  return {};
}

// The texts of a dialect as its reader expects them.
struct ReadTexts {
  bool html;
  std::string_view break_text;
  // Without line numbers the source's LF follows the break text as itself.
  bool lf_follows_break;
  std::string_view indent_unit;
  std::string_view closing;
};
ReadTexts TextsToRead(const Setup& setup) {
  switch (*setup.options.dialect) {
    case MarkupDialect::HTML:
      return {true, IsSwitchOn(setup.settings.m_nCrlfToBr) ? "<br>" : "\r\n", true, "&nbsp;",
              "</font>"};
    case MarkupDialect::UBB:
      return {false, "\r\n", false, " ", "[/color]"};
  }
  return {};
}

// Walks the tags of HTML markup; returns the number of line-number runs.
std::size_t CheckHtmlTags(std::string_view markup, const Setup& setup, std::size_t* breaks) {
  std::vector<std::size_t> open_runs;
  std::size_t line_numbers = 0;
  *breaks = 0;
  for (std::size_t at = 0; at < markup.size(); ++at) {
    FUZZ_CHECK(markup[at] != '>');  // every ">" ends a tag and is skipped with it
    if (markup[at] != '<') continue;
    std::string_view rest = markup.substr(at);
    if (rest.starts_with("<br>")) {
      ++*breaks;
      at += 3;
    } else if (rest.starts_with("</font>")) {
      FUZZ_CHECK(!open_runs.empty());
      open_runs.pop_back();
      at += 6;
    } else {
      std::size_t run = 0;
      while (run < kRuns && !rest.starts_with(Opening(MarkupDialect::HTML, setup.colors[run]))) {
        ++run;
      }
      FUZZ_CHECK(run < kRuns);  // a "<" of the source came through
      if (!open_runs.empty()) {
        FUZZ_CHECK(run == kLineNumber && open_runs.size() == 1);
        FUZZ_CHECK(open_runs.back() == kComment || open_runs.back() == kQuotation);
      }
      line_numbers += run == kLineNumber;
      open_runs.push_back(run);
      at += Opening(MarkupDialect::HTML, setup.colors[run]).size() - 1;
    }
  }
  FUZZ_CHECK(open_runs.empty());
  return line_numbers;
}

// Which bytes are the second byte of a GBK character, pairing from the start of the text; none
// in UTF-8 text.
std::vector<bool> SecondBytes(std::string_view source, const Setup& setup) {
  std::vector<bool> second(source.size());
  if (setup.options.encoding == TextEncoding::Utf8) return second;
  for (std::size_t at = 0; at + 1 < source.size(); ++at) {
    if (IsDoubleByteLead(static_cast<unsigned char>(source[at])) &&
        IsDoubleByteTrail(static_cast<unsigned char>(source[at + 1]))) {
      second[++at] = true;
    }
  }
  return second;
}

// The source as UBB copies it outside the writer's own runs: a "[" made inert, unless it ends a
// GBK character. Tabs that vanish (a tab count of 0 or less) join their neighbours, so "[/colo"
// TAB "r]" after a GBK first byte reaches the output as "[/color]"; every other byte a tag is
// made of is copied as it stands.
std::string SourceAsCopied(std::string_view source, const Setup& setup) {
  const bool tabs_vanish =
      IsSwitchOn(setup.settings.m_nTabToSpace) && setup.settings.m_nTabSpace <= 0;
  const std::vector<bool> second = SecondBytes(source, setup);
  std::string copied;
  for (std::size_t at = 0; at < source.size(); ++at) {
    if (source[at] == '[' && !second[at]) {
      copied += "[[b][/b]";
    } else if (source[at] != '\t' || !tabs_vanish) {
      copied += source[at];
    }
  }
  return copied;
}

// The source as a reader should see it: every tab as its units when the switch is on.
std::string SourceAsRead(std::string_view source, const Setup& setup) {
  if (!IsSwitchOn(setup.settings.m_nTabToSpace)) return std::string(source);
  const std::string tab(static_cast<std::size_t>(UnitsOfCount(setup.settings.m_nTabSpace)), ' ');
  // Where tabs vanish, a lone CR, its tabs and an LF come out as CR LF, a line break; in HTML
  // without line numbers the reader takes the next LF (past vanished tabs) as that break's own,
  // so the markup of "\r\t\n\t\n" is the markup of "\r\n" and reads back as it.
  const ReadTexts texts = TextsToRead(setup);
  const bool joins = tab.empty() && texts.lf_follows_break && texts.break_text == "\r\n" &&
                     !setup.options.show_line_numbers;
  std::string text;
  for (std::size_t at = 0; at < source.size(); ++at) {
    const char byte = source[at];
    if (byte == '\t') {
      text += tab;
      continue;
    }
    text += byte;
    if (!joins || byte != '\r') continue;
    std::size_t next = at + 1;
    while (next < source.size() && source[next] == '\t') ++next;
    if (next == at + 1 || next == source.size() || source[next] != '\n') continue;
    std::size_t second = next + 1;
    while (second < source.size() && source[second] == '\t') ++second;
    if (second < source.size() && source[second] == '\n') {
      text += '\n';
      at = second;
    }
  }
  return text;
}

// Reads markup back into text: tags and line-number runs out, entities and inert pairs as the
// byte they stand for, each line break as CR LF. Returns false where the markup holds something
// the writer never writes there.
class MarkupReader {
 public:
  MarkupReader(std::string_view markup, const Setup& setup)
      : markup_(markup),
        setup_(setup),
        texts_(TextsToRead(setup)),
        html_(texts_.html),
        break_text_(texts_.break_text),
        indent_unit_(texts_.indent_unit) {}

  bool Read(std::string& text) {
    if (setup_.options.show_line_numbers && !SkipLineNumber()) return false;
    while (at_ < markup_.size()) {
      if (const std::size_t before = at_; Take(break_text_)) {
        // In HTML the LF stays in the source and follows as itself unless a line number took it.
        if (setup_.options.show_line_numbers ? SkipLineNumber()
                                             : !texts_.lf_follows_break || Take("\n")) {
          text += "\r\n";
          tags_before_.push_back(text.size());
        } else if (break_text_ != "<br>") {
          // A CR the source had on its own, which a vanished tab joined to a following LF.
          at_ = before + 1;
          text += '\r';
        } else {
          return false;
        }
      } else if (SkipRunTag()) {
        tags_before_.push_back(text.size());
      } else if (html_ && markup_[at_] == '&') {
        if (!ReadEntity(text)) return false;
      } else if (!html_ && Take("[[b][/b]")) {
        text += '[';
      } else {
        text += markup_[at_++];
      }
    }
    return true;
  }
  // Where in the text read a tag of the writer stood: before the byte at each of these.
  const std::vector<std::size_t>& TagsBefore() const { return tags_before_; }

 private:
  bool Take(std::string_view piece) {
    if (!markup_.substr(at_).starts_with(piece)) return false;
    at_ += piece.size();
    return true;
  }
  std::string Opening(std::size_t run) const {
    return tintra::Opening(*setup_.options.dialect, setup_.colors[run]);
  }
  bool SkipRunTag() {
    if (Take(texts_.closing)) return true;
    for (std::size_t run = 0; run < kLineNumber; ++run) {
      if (Take(Opening(run))) return true;
    }
    return false;
  }
  // The number, its closing and exactly the indent.
  bool SkipLineNumber() {
    if (!Take(Opening(kLineNumber))) return false;
    const std::size_t digits = at_;
    while (at_ < markup_.size() && markup_[at_] >= '0' && markup_[at_] <= '9') ++at_;
    if (at_ == digits || !Take(texts_.closing)) return false;
    for (std::int32_t unit = 0; unit < UnitsOfCount(setup_.settings.m_nLineNumIndent); ++unit) {
      if (!Take(indent_unit_)) return false;
    }
    return true;
  }
  bool ReadEntity(std::string& text) {
    constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&nbsp;", ' '}, {"&quot;", '"'}};
    for (const auto& [entity, byte] : kEntities) {
      if (Take(entity)) {
        text += byte;
        return true;
      }
    }
    return false;  // a source "&" came through
  }

  std::string_view markup_;
  const Setup& setup_;
  ReadTexts texts_;
  bool html_;
  std::string_view break_text_;
  std::string_view indent_unit_;
  std::size_t at_ = 0;
  std::vector<std::size_t> tags_before_;
};

// Whether the output goes on with `text` where the source goes on with `rest`: tabs that the
// settings make vanish are not written.
bool WrittenOnWith(std::string_view rest, std::string_view text, const Setup& setup) {
  const bool tabs_vanish =
      IsSwitchOn(setup.settings.m_nTabToSpace) && setup.settings.m_nTabSpace <= 0;
  std::size_t at = 0;
  for (char c : text) {
    while (tabs_vanish && at < rest.size() && rest[at] == '\t') ++at;
    if (at == rest.size() || rest[at] != c) return false;
    ++at;
  }
  return true;
}

// A source "[" copied as the end of a GBK character can be followed in the output (past tabs
// that vanish) by the text of a run tag, which reads back as the tag, and counts as one where a
// run tag overlaps it: a reader that reads the bytes as GBK sees the character and the text.
bool CopiesTagText(std::string_view source, const Setup& setup) {
  const std::vector<bool> second = SecondBytes(source, setup);
  for (std::size_t at = 0; at < source.size(); ++at) {
    if (second[at] && source[at] == '[') {
      const std::string_view rest = source.substr(at + 1);
      for (std::string_view tag_text : {"color=", "/color]", "[b]"}) {
        if (WrittenOnWith(rest, tag_text, setup)) return true;
      }
    }
  }
  return false;
}

// The same, judged as the bytes reach the output (a vanished tab can complete the tag text after
// such a "[") and as the source pairs them (a vanished tab between a lone lead byte and the "["
// character's lead byte pairs those two in the output, where the "[" is then a byte of its own).
bool CopiesTagTextAsWrittenOrRead(std::string_view source, const Setup& setup) {
  return CopiesTagText(SourceAsCopied(source, setup), setup) || CopiesTagText(source, setup);
}

void CheckReadableText(std::string_view markup, std::string_view source, const Setup& setup) {
  if (!TextsToRead(setup).html && CopiesTagTextAsWrittenOrRead(source, setup)) return;
  std::string text;
  MarkupReader reader(markup, setup);
  FUZZ_CHECK(reader.Read(text));
  FUZZ_CHECK(text == SourceAsRead(source, setup));
  // Where the text read is the source byte for byte, no tag stands between the two bytes of a
  // double-byte character.
  if (text != source) return;
  const std::vector<bool> second = SecondBytes(source, setup);
  for (std::size_t at : reader.TagsBefore()) FUZZ_CHECK(at >= second.size() || !second[at]);
}

void CheckUbbRuns(std::string_view markup, std::string_view original, const Setup& setup) {
  const std::string copied = SourceAsCopied(original, setup);
  const std::string_view source = copied;
  // A run tag written right after such a "[" overlaps the tag text that follows it
  // ("\xF3[" "[/color]" "/color]"), so counting tag texts in the markup loses the source's one;
  // the read-back of such sources is left out as well, since the tag text reads as a tag.
  if (CopiesTagTextAsWrittenOrRead(original, setup)) return;
  std::size_t opened = 0;
  for (const std::string& color : setup.colors) {
    const std::string opening = Opening(MarkupDialect::UBB, color);
    FUZZ_CHECK(Count(markup, opening) >= Count(source, opening));
    opened += Count(markup, opening) - Count(source, opening);
  }
  const std::size_t closed = Count(markup, "[/color]") - Count(source, "[/color]");
  FUZZ_CHECK(Count(markup, "[/color]") >= Count(source, "[/color]"));
  FUZZ_CHECK(opened == closed);
  const std::string line_opening = Opening(MarkupDialect::UBB, setup.colors[kLineNumber]);
  const std::size_t line_numbers = Count(markup, line_opening) - Count(source, line_opening);
  FUZZ_CHECK(line_numbers == (setup.options.show_line_numbers ? LineCount(original) : 0));
}

void CheckOne(decltype(&ColorizeCpp) colorize, std::string_view source, const Setup& setup) {
  SetScanPath(ScanPath::Shuffle);  // the fastest this processor runs
  const std::string markup = colorize(source, setup.settings, setup.options, Tables());
  for (ScanPath path : {ScanPath::Shuffle, ScanPath::Vector, ScanPath::Scalar}) {
    SetScanPath(path);
    FUZZ_CHECK(markup == colorize(source, setup.settings, setup.options, Tables()));
  }
  if (!setup.options.dialect) {
    FUZZ_CHECK(markup.empty());
    return;
  }
  CheckReadableText(markup, source, setup);
  switch (*setup.options.dialect) {
    case MarkupDialect::HTML:
      break;
    case MarkupDialect::UBB:
      CheckUbbRuns(markup, source, setup);
      return;
  }
  std::size_t breaks = 0;
  const std::size_t line_numbers = CheckHtmlTags(markup, setup, &breaks);
  FUZZ_CHECK(line_numbers == (setup.options.show_line_numbers ? LineCount(source) : 0));
  const bool br = IsSwitchOn(setup.settings.m_nCrlfToBr);
  FUZZ_CHECK(breaks == (br ? Count(source, "\r\n") : 0));
}

}  // namespace
}  // namespace tintra

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < tintra::kOptionBytes) return 0;
  const tintra::Setup setup = tintra::SetupFrom(data);
  // A buffer of exactly the text's size, so that any read past its end is caught.
  const std::size_t length = size - tintra::kOptionBytes;
  std::unique_ptr<char[]> text(new char[length]);
  std::copy(data + tintra::kOptionBytes, data + size, text.get());
  const std::string_view source(text.get(), length);
  tintra::CheckOne(&tintra::ColorizeCpp, source, setup);
  tintra::CheckOne(&tintra::ColorizeAsm, source, setup);
  tintra::CheckOne(&tintra::ColorizeNested, source, setup);
  tintra::CheckOne(&tintra::ColorizeWordy, source, setup);
  tintra::CheckOne(&tintra::ColorizeScripted, source, setup);
  tintra::CheckOne(&tintra::ColorizeSettings, source, setup);
  return 0;
}
