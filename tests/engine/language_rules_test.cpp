// Languages whose rules come from a syntax file's "[Language]" section: each rule kind with the
// edge cases that trip up naive scanners, read back as classes so a row shows what a reader sees.
#include <gtest/gtest.h>

#include <string>

#include "engine/colorizer.h"
#include "engine/language_section.h"
#include "engine/syntax_file.h"

namespace tintra {
namespace {

// The markup as the reader sees it: each run as a letter and its text in braces (C comment,
// S string, K keyword, M macro list, R register list), HTML entities as their bytes, line
// breaks as "\n".
std::string ReadBack(const std::string& markup) {
  static const std::pair<std::string, std::string> kRuns[] = {{"<font color=#008000>", "C{"},
                                                              {"<font color=#FF00FF>", "S{"},
                                                              {"<font color=#0000FF>", "K{"},
                                                              {"<font color=#FF0000>", "M{"},
                                                              {"<font color=#808000>", "R{"},
                                                              {"</font>", "}"},
                                                              {"<br>\r\n", "\n"},
                                                              {"<br>\n", "\n"},
                                                              {"<br>", "\n"},
                                                              {"&nbsp;", " "},
                                                              {"&lt;", "<"},
                                                              {"&gt;", ">"},
                                                              {"&quot;", "\""},
                                                              {"&amp;", "&"}};
  std::string text;
  for (std::size_t at = 0; at < markup.size();) {
    bool matched = false;
    for (const auto& [from, to] : kRuns) {
      if (markup.compare(at, from.size(), from) == 0) {
        text += to;
        at += from.size();
        matched = true;
        break;
      }
    }
    if (!matched) text += markup[at++];
  }
  return text;
}

// A syntax file of a small language: its section, then its words.
struct Syntax {
  LanguageRules rules;
  SyntaxTables tables;
};

Syntax SyntaxOf(const std::string& section, const std::string& words = "") {
  const std::string file = "[Language]\nLabel=Test\n" + section + "\n" + words;
  ParsedLanguageSection parsed = ParseLanguageSection(file);
  EXPECT_FALSE(parsed.error.has_value()) << parsed.error->line << ": " << parsed.error->what;
  Syntax syntax{parsed.section.rules, ParseSyntaxText(file)};
  syntax.tables.IndexWordsOf(syntax.rules.word_bytes);
  return syntax;
}

const std::string kPython =
    "CaseSensitive=1\nLineComment=#\n"
    "String=\"\"\" \"\"\" multiline prefix=rRbBuUfF\nString=\" \" prefix=rRbBuUfF\n"
    "String=' ' prefix=rRbBuUfF";
const std::string kPythonWords = "[Keyword]\ndef\nprint\n[Macro]\nNone\n";
const std::string kRust =
    "LineComment=//\nBlockComment=/* */\nNestedComments=1\nString=\" \" multiline";
const std::string kFlatBlock = "BlockComment=/* */";
const std::string kCsharp = "String=@\" \" noescape doubled multiline\nString=\" \"";
const std::string kLua = "LineComment=--\nBlockComment=--[[ ]]\nString=[[ ]] noescape multiline";
const std::string kSql = "LineComment=--\nString=' ' noescape doubled";
const std::string kShell = "LineComment=# afterblank\nString=' ' noescape multiline";
const std::string kIni = "LineComment=; linestart";
const std::string kVb =
    "CaseSensitive=0\nLineComment='\nLineComment=REM\nString=\" \" noescape doubled";
const std::string kHashWord = "WordBytes=#\nLineComment=//";
const std::string kHaskell = "WordBytes='\nString=' '\nBlockComment={- -}\nNestedComments=1";
const std::string kTrailMarker = "LineComment=@\nString=' '";

struct RuleCase {
  const char* name;
  const std::string* section;
  const std::string* words;
  std::string source;
  std::string seen;
  TextEncoding encoding = TextEncoding::Utf8;
};

std::ostream& operator<<(std::ostream& out, const RuleCase& c) {
  return out << c.name;
}

class RuleCases : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleCases, ReadBackAsTheLanguageMeansIt) {
  const RuleCase& c = GetParam();
  static const std::string kNoWords;
  const Syntax syntax = SyntaxOf(*c.section, c.words ? *c.words : kNoWords);
  ColorizeOptions options{MarkupDialect::HTML, false, c.encoding, &syntax.rules};
  EXPECT_EQ(
      ReadBack(Colorize(SourceKind::Rules, c.source, ConversionSettings{}, options, syntax.tables)),
      c.seen);
}

std::string CaseName(const ::testing::TestParamInfo<RuleCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    LineComments, RuleCases,
    ::testing::Values(
        RuleCase{"QuoteInsideComment", &kPython, nullptr, "x # it's\r\ny", "x C{# it's}\ny"},
        RuleCase{"EndsAtTheLineBreak", &kSql, nullptr, "a -- b\r\nc", "a C{-- b}\nc"},
        RuleCase{"HashIsAWordByteElsewhere", &kHashWord, nullptr, "a#b # c", "a#b # c"},
        RuleCase{"HashStartsACommentInPython", &kPython, nullptr, "a#b", "aC{#b}"},
        RuleCase{"AfterBlankOnly", &kShell, nullptr, "echo $# ${#x} a#b # c",
                 "echo $# ${#x} a#b C{# c}"},
        RuleCase{"AfterBlankAtLineStart", &kShell, nullptr, "# a\r\n#b", "C{# a}\nC{#b}"},
        RuleCase{"LineStartOnly", &kIni, nullptr, "a=1 ; x\r\n; c", "a=1 ; x\nC{; c}"},
        RuleCase{"WordMarkerFollowsCase", &kVb, nullptr, "Rem x\r\nREMARK y\r\nrem",
                 "C{Rem x}\nREMARK y\nC{rem}"},
        RuleCase{"QuoteMarkerBesideAString", &kVb, nullptr, "\"it's\" ' note",
                 "S{\"it's\"} C{' note}"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    BlockComments, RuleCases,
    ::testing::Values(
        RuleCase{"NestedClosedOnceStaysOpen", &kRust, nullptr, "/* a /* b */ c\r\nd",
                 "C{/* a /* b */ c\nd}"},
        RuleCase{"NestedClosedTwice", &kRust, nullptr, "/* a /* b */ c */ d",
                 "C{/* a /* b */ c */} d"},
        RuleCase{"FlatClosesAtTheFirstCloser", &kFlatBlock, nullptr, "/* a /* b */ c */",
                 "C{/* a /* b */} c */"},
        RuleCase{"OpenerNeverClosesItself", &kFlatBlock, nullptr, "/*/ x", "C{/*/ x}"},
        RuleCase{"LongestOpenerWins", &kLua, nullptr, "--[[ a\r\nb ]] c -- d",
                 "C{--[[ a\nb ]]} c C{-- d}"},
        RuleCase{"StringInsideComment", &kRust, nullptr, "/* \"x */ y", "C{/* \"x */} y"},
        RuleCase{"WordByteQuoteIsNoOpenerMidWord", &kHaskell, nullptr, "foldl' 'a' {- {- -} -}",
                 "foldl' S{'a'} C{{- {- -} -}}"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Strings, RuleCases,
    ::testing::Values(
        RuleCase{"CommentMarkerInsideString", &kPython, nullptr, "\"a # b\" c", "S{\"a # b\"} c"},
        RuleCase{"UnterminatedAtLineEnd", &kPython, nullptr, "'abc\r\nx = 1", "S{'abc}\nx = 1"},
        RuleCase{"UnterminatedAtTextEnd", &kPython, nullptr, "x = \"abc", "x = S{\"abc}"},
        RuleCase{"EscapedCloser", &kPython, nullptr, "'a\\'b' c", "S{'a\\'b'} c"},
        RuleCase{"EscapedBackslashEnds", &kPython, nullptr, "'a\\\\' c", "S{'a\\\\'} c"},
        RuleCase{"EscapeAtTextEnd", &kPython, nullptr, "'a\\", "S{'a\\}"},
        RuleCase{"EscapedLineBreakKeepsItOpen", &kPython, nullptr, "'a\\\r\nb' c", "S{'a\\\nb'} c"},
        RuleCase{"TripleQuoteBeforeSingle", &kPython, nullptr, "\"\"\"a\"b\r\nc\"\"\" d",
                 "S{\"\"\"a\"b\nc\"\"\"} d"},
        RuleCase{"PrefixGluesToTheOpener", &kPython, nullptr, "rb'x' f\"y\"", "S{rb'x'} S{f\"y\"}"},
        RuleCase{"WordBeforeQuoteIsNoPrefix", &kPython, &kPythonWords, "print'x'",
                 "K{print}S{'x'}"},
        RuleCase{"MultilineRunsOn", &kRust, nullptr, "\"a\r\nb\" c", "S{\"a\nb\"} c"},
        RuleCase{"NoEscapeEndsAtTheQuote", &kCsharp, nullptr, "@\"a\\\" b", "S{@\"a\\\"} b"},
        RuleCase{"DoubledCloserStaysInside", &kCsharp, nullptr, "@\"a\"\"b\" c",
                 "S{@\"a\"\"b\"} c"},
        RuleCase{"DoubledQuoteInSql", &kSql, nullptr, "'O''Brien' -- x", "S{'O''Brien'} C{-- x}"},
        RuleCase{"EmptyDoubledString", &kSql, nullptr, "'' x", "S{''} x"},
        RuleCase{"LongBracketString", &kLua, nullptr, "[[a ' \"]] b", "S{[[a ' \"]]} b"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(Words, RuleCases,
                         ::testing::Values(RuleCase{"CaseSensitiveWords", &kPython, &kPythonWords,
                                                    "None none DEF def", "M{None} none DEF K{def}"},
                                           RuleCase{"CaseFoldedWords", &kSql, &kPythonWords,
                                                    "DEF def", "K{DEF} K{def}"},
                                           RuleCase{"NoWordInsideComment", &kPython, &kPythonWords,
                                                    "# def", "C{# def}"}),
                         CaseName);

// Code-page text pairs its bytes from the start: a second byte that looks like a marker, an
// escape or a letter is part of its character.
INSTANTIATE_TEST_SUITE_P(
    DoubleByteText, RuleCases,
    ::testing::Values(RuleCase{"TrailBackslashEscapesNothing", &kPython, nullptr, "'\x95\x5c' x",
                               "S{'\x95\x5c'} x", TextEncoding::CodePage},
                      RuleCase{"TrailOpensNoComment", &kTrailMarker, nullptr, "\x81\x40 @c",
                               "\x81\x40 C{@c}", TextEncoding::CodePage},
                      RuleCase{"TrailStartsNoWord", &kPython, &kPythonWords,
                               "\x81"
                               "def def",
                               "\x81"
                               "def K{def}",
                               TextEncoding::CodePage},
                      RuleCase{"Utf8PairsNothing", &kTrailMarker, nullptr, "\xC3\x40",
                               "\xC3"
                               "C{@}"}),
    CaseName);

struct ParseErrorCase {
  std::string section;
  std::size_t line;
  std::string what;
};

TEST(LanguageSection, ErrorsNameTheLine) {
  const ParseErrorCase cases[] = {
      {"Colour=red", 3, "unknown key \"Colour\""},
      {"LineComment=", 3, "empty marker"},
      {"LineComment=# sometimes", 3, "unknown option \"sometimes\""},
      {"BlockComment=(*", 3, "without a closer"},
      {"String=\"", 3, "string without a closer"},
      {"String=\" \" raw", 3, "unknown option \"raw\""},
      {"String=123456789 \"", 3, "longer than 8 bytes"},
      {"; fine\n\nCaseSensitive=yes", 5, "expected 0 or 1"},
      {"WordBytes=\xC3\xA9", 3, "printable ASCII"},
      {"NoEquals", 3, "expected Key=Value"},
  };
  for (const ParseErrorCase& c : cases) {
    const ParsedLanguageSection parsed =
        ParseLanguageSection("; top\n[Language]\n" + c.section + "\nLabel=X\n[Keyword]\nif\n");
    ASSERT_TRUE(parsed.error.has_value()) << c.section;
    EXPECT_EQ(parsed.error->line, c.line) << c.section;
    EXPECT_NE(parsed.error->what.find(c.what), std::string::npos)
        << c.section << " gave " << parsed.error->what;
  }
}

TEST(LanguageSection, ALabelIsRequired) {
  const ParsedLanguageSection parsed = ParseLanguageSection("[Language]\nLineComment=#\n");
  ASSERT_TRUE(parsed.error.has_value());
  EXPECT_EQ(parsed.error->line, 1u);
}

TEST(LanguageSection, BelowTheWordListsIsNoSection) {
  const ParsedLanguageSection parsed =
      ParseLanguageSection("[Keyword]\nif\n[Language]\nColour=red\n");
  EXPECT_FALSE(parsed.present);
  EXPECT_FALSE(parsed.error.has_value());
}

TEST(LanguageSection, KeysIgnoreCaseAndValuesKeepTheirInnerBlanks) {
  const ParsedLanguageSection parsed = ParseLanguageSection(
      "[Language]\r\n label = Visual Basic \r\nEXTENSIONS=vb  bas\r\nfilenames=Makefile\r\n");
  ASSERT_FALSE(parsed.error.has_value()) << parsed.error->what;
  EXPECT_EQ(parsed.section.label, "Visual Basic");
  EXPECT_EQ(parsed.section.extensions, (std::vector<std::string>{"vb", "bas"}));
  EXPECT_EQ(parsed.section.file_names, std::vector<std::string>{"Makefile"});
}

// A broken section leaves the words out too: the language cannot be known.
TEST(LanguageSection, ABrokenSectionLoadsNoWords) {
  const std::string path = ::testing::TempDir() + "/broken_section.stx";
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("[Language]\nLabel=X\nColour=red\n[Keyword]\nif\n", file);
    std::fclose(file);
  }
  SyntaxTables tables;
  ParsedLanguageSection section;
  EXPECT_EQ(LoadSyntaxFile(path, tables, &section), SyntaxLoad::Loaded);
  ASSERT_TRUE(section.error.has_value());
  EXPECT_EQ(section.error->line, 3u);
  EXPECT_TRUE(tables.Empty());
}

}  // namespace
}  // namespace tintra
