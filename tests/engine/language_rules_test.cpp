// Languages whose rules come from a syntax file's "[Language]" section: each rule kind with the
// edge cases that trip up naive scanners, read back as classes so a row shows what a reader sees.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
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
const std::string kPerlHash = "WordBytes=$@%\nLineComment=# notafter=$";
const std::string kTcl = "LineComment=# commandstart\nString=\" \" multiline\nCodeEscape=\\";
const std::string kSigilValues = "LineComment=# notafter=$\nKeyValue==";
const std::string kD = "LineComment=//\nBlockComment=/* */\nBlockComment=/+ +/ nested\nString=\" \"";
const std::string kTrailMarker = "LineComment=@\nString=' '";
const std::string kLevels =
    "LineComment=--\nBlockComment=--[[ ]] levels\nString=[[ ]] noescape multiline levels\n"
    "String=\" \"";
const std::string kCmake = "LineComment=#\nBlockComment=#[[ ]] levels\nString=[[ ]] levels";
const std::string kRegex =
    "WordBytes=$\nLineComment=//\nBlockComment=/* */\nString=\" \"\n"
    "Regex=/ / after=(,=:[!&|?{};~+-*%<>^ words=return,typeof";
const std::string kSpacedRegex = "LineComment=#\nRegex=/ / after=(,[ words=if spaced";
const std::string kHeredoc =
    "LineComment=# afterblank\nString=\" \" multiline\nHeredoc=<< indent=- blanks";
const std::string kPhpHeredoc = "LineComment=//\nHeredoc=<<< indented trail";
const std::string kQuotes =
    "CaseSensitive=1\nWordBytes=$@%\nLineComment=#\nString=\" \"\n"
    "QuoteOperator=q qq qw m flags\nQuoteOperator=s tr y twoparts flags";
const std::string kPercent = "LineComment=#\nQuoteOperator=%q %w %";
const std::string kTemplate =
    "CaseSensitive=1\nLineComment=//\nString=\" \"\nString=` ` multiline hole=${";
const std::string kFString =
    "CaseSensitive=1\nLineComment=#\nString=\" \" prefix=rbfRBF hole={ holeprefix=fF format=:\n"
    "String=' ' prefix=rbfRBF hole={ holeprefix=fF format=:";
const std::string kShellHoles =
    "LineComment=# afterblank\nString=' ' noescape multiline\n"
    "String=\" \" multiline hole=${ codehole=$( codevar=$";
const std::string kShellEscape =
    "LineComment=# afterblank\nString=' ' noescape multiline\nString=\" \" "
    "multiline\nCodeEscape=\\";
const std::string kSymbols = "WordBytes=?!@$\nLineComment=#\nString=\" \"\nSymbol=:";
const std::string kLispSymbols =
    "WordBytes=-*+\nLineComment=;\nString=\" \"\nSymbol=:\nSymbol=#:\nSymbol=' anyword";
const std::string kBatch =
    "CaseSensitive=0\nLineComment=REM commandstart=&|( commandprefix=@\n"
    "LineComment=:: commandstart=&|( commandprefix=@\n"
    "String=\" \" noescape codevar=%% codeargs=% codevar=!!\nCodeEscape=^";
const std::string kTex =
    "CaseSensitive=1\nWordBytes=@\nLineComment=%\nCodeEscape=\\\nWordMark=\\ keyword anywhere\n"
    "WordMark=\\@ macro anywhere";
const std::string kWordCommentValues =
    "CaseSensitive=0\nLineComment=rem afterblank\nKeyValue==";
const std::string kFixedForm =
    "CaseSensitive=0\nLineComment=C linestart anyafter\nLineComment=* linestart\nLineComment=!";
const std::string kKotlinVar = "String=\" \" hole=${ var=$";
const std::string kSettings =
    "LineComment=; afterblank\nLineComment=# afterblank\nString=\" \" noescape\n"
    "SectionHeader=[ ]\nKeyValue== :";
const std::string kSettingsWords = "[Keyword]\ntrue\n";
const std::string kYaml =
    "LineComment=# afterblank\nString=\" \" after=:-[{,?\nString=' ' noescape doubled after=:-[{,?";
const std::string kYamlBlocks =
    kYaml + "\nBlockText=| > after=:-?\nWordMark=! keyword\nWordMark=!! keyword";
const std::string kContinued = kSettings + "\nContinuedValues=1";
const std::string kLabels = kSymbols + "\nWordLabel=:";
const std::string kCapitals = "CaseSensitive=1\nLineComment=--\nCapitalizedWords=macro";
const std::string kCapitalsWords = "[Keyword]\nNothing\ndata\n";
const std::string kCmakeArguments =
    "LineComment=#\nBlockComment=#[[ ]] levels\nString=\" \" multiline\n"
    "String=[[ ]] noescape multiline levels\nArgumentList=( ) exactwords hole=${ hole=$ENV{";
const std::string kArgumentsBesideBraceComments =
    "BlockComment={- -}\nArgumentList=( ) hole=${";
const std::string kCmakeWords = "[Keyword]\nif\n[Macro]\nNOT\nPUBLIC\n[Register]\nset\n";
const std::string kCssUrl =
    "CaseSensitive=0\nWordBytes=-\nString=\" \"\nString=' '\nString=url( ) notbefore=\"'";
const std::string kChar = "LineComment=//\nString=\" \"\nString=' ' char prefix=b";
const std::string kTranspose =
    "LineComment=%\nString=\" \" noescape doubled\nString=' ' noescape doubled notafter=)]}.' "
    "notafterword";
// NSIS: "$\\" escapes the byte after it, "\\" escapes nothing but carries a line on.
const std::string kNsis =
    "LineComment=;\nString=\" \" escape=$\\ continued=\\\nString=' ' escape=$\\ continued=\\";
const std::string kEscapeBesideVariables = "String=\" \" escape=$\\ var=$";
// An escape whose first byte is the closer goes before it: "'!" keeps the string open.
const std::string kCloserLedEscape = "String=' ' escape='!";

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
        RuleCase{"AValueEndsWhereTheTopLevelOpensAComment", &kWordCommentValues, nullptr,
                 "a = x REM c\r\nb = y remark z\r\nREM d\r\nremark",
                 "a = S{x} C{REM c}\nb = S{y remark z}\nC{REM d}\nremark"},
        RuleCase{"CommandsStartAfterTheirSeparators", &kBatch, nullptr,
                 "@rem a\r\nx & REM b\r\necho rem c\r\n(:: d\r\n  :: e\r\nremark f\r\nx ^& rem g",
                 "@C{rem a}\nx & C{REM b}\necho rem c\n(C{:: d}\n  C{:: e}\nremark f\nx ^& rem g"},
        // "@" silences a command only where one starts: in a word it is text.
        RuleCase{"APrefixCountsOnlyWhereACommandStarts", &kBatch, nullptr,
                 "echo user@rem.com\r\necho a@rem b\r\nx & @ @rem c\r\n@@:: d",
                 "echo user@rem.com\necho a@rem b\nx & @ @C{rem c}\n@@C{:: d}"},
        RuleCase{"EndsAtTheLineBreak", &kSql, nullptr, "a -- b\r\nc", "a C{-- b}\nc"},
        RuleCase{"HashIsAWordByteElsewhere", &kHashWord, nullptr, "a#b # c", "a#b # c"},
        RuleCase{"HashStartsACommentInPython", &kPython, nullptr, "a#b", "aC{#b}"},
        RuleCase{"AfterBlankOnly", &kShell, nullptr, "echo $# ${#x} a#b # c",
                 "echo $# ${#x} a#b C{# c}"},
        RuleCase{"AfterBlankAtLineStart", &kShell, nullptr, "# a\r\n#b", "C{# a}\nC{#b}"},
        RuleCase{"LineStartOnly", &kIni, nullptr, "a=1 ; x\r\n; c", "a=1 ; x\nC{; c}"},
        RuleCase{"ALoneCarriageReturnStartsNoLine", &kIni, nullptr, "a\r; x", "a\r; x"},
        RuleCase{"AMarkerWhateverFollowsIt", &kFixedForm, nullptr,
                 "C a\r\ncall x\r\n* b\r\n      x = 1 ! c\r\n      CALL y\r\n c",
                 "C{C a}\nC{call x}\nC{* b}\n      x = 1 C{! c}\n      CALL y\n c"},
        RuleCase{"WordMarkerFollowsCase", &kVb, nullptr, "Rem x\r\nREMARK y\r\nrem",
                 "C{Rem x}\nREMARK y\nC{rem}"},
        RuleCase{"NotAfterASigil", &kPerlHash, nullptr, "$#a; $#{$r} # c\r\n\x81$# d",
                 "$#a; $#{$r} C{# c}\n\x81$# d"},
        RuleCase{"QuoteMarkerBesideAString", &kVb, nullptr, "\"it's\" ' note",
                 "S{\"it's\"} C{' note}"},
        RuleCase{"NotAfterASigilInAValue", &kSigilValues, nullptr, "a = x$#y # z\r\nb = $#",
                 "a = S{x$#y} C{# z}\nb = S{$#}"}),
    CaseName);

// A marker is source text like the comment after it: its bytes take the dialect's rewrites,
// in HTML and in UBB, not copied as they stand.
TEST(LineCommentMarker, TakesTheRewritesOfItsText) {
  const Syntax syntax = SyntaxOf("LineComment=<[");
  const std::string source = "a <[ x<[\r\nb";
  ColorizeOptions html{MarkupDialect::HTML, false, TextEncoding::Utf8, &syntax.rules};
  EXPECT_EQ(Colorize(SourceKind::Rules, source, ConversionSettings{}, html, syntax.tables),
            "a&nbsp;<font color=#008000>&lt;[&nbsp;x&lt;[</font><br>\nb");
  ColorizeOptions ubb{MarkupDialect::UBB, false, TextEncoding::Utf8, &syntax.rules};
  EXPECT_EQ(Colorize(SourceKind::Rules, source, ConversionSettings{}, ubb, syntax.tables),
            "a [color=#008000]<[[b][/b] x<[[b][/b][/color]\r\nb");
}

// A marker that counts only where a command starts: first on its line, blanks before it or
// not, or first after a ";" that separates commands.
INSTANTIATE_TEST_SUITE_P(
    CommandStart, RuleCases,
    ::testing::Values(
        RuleCase{"ArgumentsAreNoComments", &kTcl, nullptr, "upvar #0 $x\r\nputs a#b #c",
                 "upvar #0 $x\nputs a#b #c"},
        RuleCase{"FirstOnItsLine", &kTcl, nullptr, "#a\r\n  # b\r\nx", "C{#a}\n  C{# b}\nx"},
        RuleCase{"AfterASemicolon", &kTcl, nullptr, "set a 1 ;# b\r\nset c 2;  #d",
                 "set a 1 ;C{# b}\nset c 2;  C{#d}"},
        RuleCase{"AtTheTextEnd", &kTcl, nullptr, "x ;#", "x ;C{#}"},
        RuleCase{"InsideAString", &kTcl, nullptr, "puts \"a ;# b\" ;# c",
                 "puts S{\"a ;# b\"} ;C{# c}"},
        RuleCase{"AfterAStringIsNoStart", &kTcl, nullptr, "puts \"a\"#b", "puts S{\"a\"}#b"},
        RuleCase{"EscapedSemicolonSeparatesNothing", &kTcl, nullptr,
                 "puts a\\;# b\r\nputs a\\\\;# c", "puts a\\;# b\nputs a\\\\;C{# c}"},
        // A lone CR ends no line for any place: "x\r# y" is one line to its reader.
        RuleCase{"AfterALoneCarriageReturn", &kTcl, nullptr, "x\r# y\r\n# z", "x\r# y\nC{# z}"},
        // A GBK character whose second byte is "\\" escapes nothing: its ";" separates.
        RuleCase{"AfterADoubleByteBackslash", &kTcl, nullptr, "a \xD6\x5C;# c\r\nb \xD6\x5C\\;# d",
                 "a \xD6\x5C;C{# c}\nb \xD6\x5C\\;# d", TextEncoding::CodePage}),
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
        RuleCase{"OnePairNests", &kD, nullptr, "/+ a /+ b +/ c +/ d", "C{/+ a /+ b +/ c +/} d"},
        RuleCase{"NestingPairOpenAtTheTextEnd", &kD, nullptr, "/+ /+ +/\r\nx",
                 "C{/+ /+ +/\nx}"},
        RuleCase{"TheOtherPairStaysFlat", &kD, nullptr, "/* a /* b */ c */",
                 "C{/* a /* b */} c */"},
        RuleCase{"FlatOpenerInsideANestingPair", &kD, nullptr, "/+ /* +/ x */", "C{/+ /* +/} x */"},
        RuleCase{"NestingOpenerInsideAFlatPair", &kD, nullptr, "/* /+ */ x +/",
                 "C{/* /+ */} x +/"},
        RuleCase{"NestingOpenerInsideAString", &kD, nullptr, "\"/+\" x +/", "S{\"/+\"} x +/"},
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

// An escape of several bytes escapes only when it is whole; a byte that carries a one-line
// string over its line break escapes nothing else.
INSTANTIATE_TEST_SUITE_P(
    EscapesAndContinuedLines, RuleCases,
    ::testing::Values(
        RuleCase{"QuoteAfterTheTwoByteEscape", &kNsis, nullptr, "\"a$\\\"b\" c",
                 "S{\"a$\\\"b\"} c"},
        RuleCase{"BackslashBeforeTheQuoteEscapesNothing", &kNsis, nullptr, "\"C:\\d\\\" x",
                 "S{\"C:\\d\\\"} x"},
        RuleCase{"EscapeAtTheTextEnd", &kNsis, nullptr, "'a$\\", "S{'a$\\}"},
        RuleCase{"EscapeCutAtTheTextEnd", &kNsis, nullptr, "'a$", "S{'a$}"},
        RuleCase{"FirstByteAloneIsText", &kNsis, nullptr, "\"$x\" \"$\" y", "S{\"$x\"} S{\"$\"} y"},
        RuleCase{"FirstByteAloneStaysASigil", &kEscapeBesideVariables, nullptr,
                 "\"$\\\"$x$\"", "S{\"$\\\"$}xS{$\"}"},
        RuleCase{"EscapedLineBreak", &kNsis, nullptr, "\"a$\\\r\nb\" c", "S{\"a$\\\nb\"} c"},
        RuleCase{"ContinuedOverCrLf", &kNsis, nullptr, "\"a \\\r\n\\\r\nb\" c ; d",
                 "S{\"a \\\n\\\nb\"} c C{; d}"},
        // The edge turns a lone LF into CR LF; one that reaches the scanner ends no line, nor
        // does a lone CR, so the string runs on past either with the backslash as text.
        RuleCase{"ALoneLfOrCrIsNoLineEnd", &kNsis, nullptr, "\"a \\\nb\" \"c \\\rd\" e",
                 "S{\"a \\\nb\"} S{\"c \\\rd\"} e"},
        RuleCase{"BackslashInsideTheLineCarriesNothing", &kNsis, nullptr, "\"a \\ b\r\nc\" d",
                 "S{\"a \\ b}\ncS{\" d}"},
        RuleCase{"UnterminatedContinuedAtTheTextEnd", &kNsis, nullptr, "x \"a \\\r\n",
                 "x S{\"a \\\n}"},
        RuleCase{"ContinuedIntoTheTextEnd", &kNsis, nullptr, "'a \\\r\nb", "S{'a \\\nb}"},
        // A GBK character whose second byte is "\\" carries nothing on.
        RuleCase{"DoubleByteBackslashBeforeTheLineEnd", &kNsis, nullptr, "\"\xD6\x5C\r\nx\"",
                 "S{\"\xD6\x5C}\nxS{\"}", TextEncoding::CodePage},
        RuleCase{"EscapeLedByTheCloser", &kCloserLedEscape, nullptr, "'a'!'b' 'c' !",
                 "S{'a'!'b'} S{'c'} !"}),
    CaseName);

// Long brackets of any level: the closer takes as many "=" as its opener.
INSTANTIATE_TEST_SUITE_P(
    Levels, RuleCases,
    ::testing::Values(
        RuleCase{"LevelZero", &kLevels, nullptr, "[[a]] b", "S{[[a]]} b"},
        RuleCase{"OtherLevelsDoNotClose", &kLevels, nullptr, "[==[a]]b]=]c]==] d",
                 "S{[==[a]]b]=]c]==]} d"},
        RuleCase{"CommentOfALevel", &kLevels, nullptr, "--[===[ a\r\n]] ]===] x",
                 "C{--[===[ a\n]] ]===]} x"},
        RuleCase{"NoSecondBracketIsALineComment", &kLevels, nullptr, "--[== x\r\ny",
                 "C{--[== x}\ny"},
        RuleCase{"NoSecondBracketIsNoString", &kLevels, nullptr, "a[=b] [=", "a[=b] [="},
        RuleCase{"UnterminatedAtTextEnd", &kLevels, nullptr, "x [=[ a ]]", "x S{[=[ a ]]}"},
        RuleCase{"CloserAtTextEndCut", &kLevels, nullptr, "[=[a]=", "S{[=[a]=}"},
        RuleCase{"QuoteInsideIsText", &kLevels, nullptr, "[[\"]] \"x\"", "S{[[\"]]} S{\"x\"}"},
        RuleCase{"HashPrefixedComment", &kCmake, nullptr, "#[==[ a ]] ]==] b # c",
                 "C{#[==[ a ]] ]==]} b C{# c}"},
        RuleCase{"BracketArgument", &kCmake, nullptr, "set(x [=[ a;b ]=])",
                 "set(x S{[=[ a;b ]=]})"},
        RuleCase{"TrailCloserClosesNothing", &kLevels, nullptr, "[[\x81]]]", "S{[[\x81]]]}",
                 TextEncoding::CodePage}),
    CaseName);

// A character literal is one character or one escape between its quotes; otherwise the quote
// is code, as Rust's lifetimes are.
INSTANTIATE_TEST_SUITE_P(
    Characters, RuleCases,
    ::testing::Values(RuleCase{"OneByte", &kChar, nullptr, "'x' y", "S{'x'} y"},
                      RuleCase{"Lifetime", &kChar, nullptr, "&'a str, 'b>", "&'a str, 'b>"},
                      RuleCase{"StaticLifetimeBeforeAChar", &kChar, nullptr, "&'static T = 'c';",
                               "&'static T = S{'c'};"},
                      RuleCase{"Escapes", &kChar, nullptr,
                               "'\\n' '\\'' '\\\\' '\\x41' '\\u{1F600}'",
                               "S{'\\n'} S{'\\''} S{'\\\\'} S{'\\x41'} S{'\\u{1F600}'}"},
                      RuleCase{"Utf8Character", &kChar, nullptr,
                               "'\xC3\xA9' '\xE4\xB8\xAD' '\xF0\x9F\x98\x80'",
                               "S{'\xC3\xA9'} S{'\xE4\xB8\xAD'} S{'\xF0\x9F\x98\x80'}"},
                      RuleCase{"EmptyIsNoString", &kChar, nullptr, "'' x", "'' x"},
                      RuleCase{"TwoCharactersAreNoString", &kChar, nullptr, "'ab' c", "'ab' c"},
                      RuleCase{"UnterminatedAtLineEnd", &kChar, nullptr, "'a\r\n'", "'a\n'"},
                      RuleCase{"UnterminatedAtTextEnd", &kChar, nullptr, "x 'a", "x 'a"},
                      RuleCase{"EscapeAtTextEnd", &kChar, nullptr, "'\\", "'\\"},
                      RuleCase{"LineBreakIsNoCharacter", &kChar, nullptr, "'\r\n'", "'\n'"},
                      RuleCase{"ByteLiteralPrefix", &kChar, nullptr, "b'x' b'ab", "S{b'x'} b'ab"},
                      RuleCase{"InsideACommentNothing", &kChar, nullptr, "// 'x'", "C{// 'x'}"},
                      RuleCase{"DoubleBytePair", &kChar, nullptr, "'\xD6\xD0' '\x81\x5c'",
                               "S{'\xD6\xD0'} S{'\x81\x5c'}", TextEncoding::CodePage}),
    CaseName);

// A regular expression opens only where an operand is expected; otherwise "/" divides.
INSTANTIATE_TEST_SUITE_P(
    Regexes, RuleCases,
    ::testing::Values(
        RuleCase{"AfterAnOperator", &kRegex, nullptr, "x = /a+/g.test(s)", "x = S{/a+/g}.test(s)"},
        RuleCase{"DivisionAfterAnOperand", &kRegex, nullptr, "a / b / c", "a / b / c"},
        RuleCase{"DivisionAfterAParenthesis", &kRegex, nullptr, "(a) / 2 / (b)", "(a) / 2 / (b)"},
        RuleCase{"AfterAKeyword", &kRegex, nullptr, "return /x/; typeof /y/",
                 "return S{/x/}; typeof S{/y/}"},
        RuleCase{"AfterAnOtherWord", &kRegex, nullptr, "returns /x/", "returns /x/"},
        RuleCase{"AtALineStart", &kRegex, nullptr, "a\r\n  /b/.x", "a\n  S{/b/}.x"},
        RuleCase{"SlashInAClass", &kRegex, nullptr, "(/[/\\]]+/, 1)", "(S{/[/\\]]+/}, 1)"},
        RuleCase{"EscapedSlash", &kRegex, nullptr, "(/a\\/b/)", "(S{/a\\/b/})"},
        RuleCase{"NoCloserOnTheLineIsCode", &kRegex, nullptr, "(/a\r\nb/)", "(/a\nb/)"},
        RuleCase{"NoCloserAtTextEnd", &kRegex, nullptr, "(/a", "(/a"},
        RuleCase{"EscapedCloserAtTextEnd", &kRegex, nullptr, "(/a\\/", "(/a\\/"},
        RuleCase{"QuoteInsideIsPattern", &kRegex, nullptr, "(/\"/, \"x\")", "(S{/\"/}, S{\"x\"})"},
        RuleCase{"CommentsStillWin", &kRegex, nullptr, "(// a /b/\r\n=/* c */",
                 "(C{// a /b/}\n=C{/* c */}"},
        RuleCase{"InsideAStringNothing", &kRegex, nullptr, "\"(/a/\"", "S{\"(/a/\"}"},
        RuleCase{"SpacedBeforeAPattern", &kSpacedRegex, nullptr, "puts /a/ x", "puts S{/a/} x"},
        RuleCase{"SpacedDivision", &kSpacedRegex, nullptr, "a / b /= c", "a / b /= c"},
        RuleCase{"TrailIsNoOperator", &kRegex, nullptr, "\x81| /a/ (/b/)", "\x81| /a/ (S{/b/})",
                 TextEncoding::CodePage},
        RuleCase{"TrailClosesNothing", &kRegex, nullptr, "(/\x81\\/)", "(S{/\x81\\/})",
                 TextEncoding::CodePage}),
    CaseName);

// A heredoc's text runs from the line after its opener to the line that is its marker alone.
INSTANTIATE_TEST_SUITE_P(
    Heredocs, RuleCases,
    ::testing::Values(
        RuleCase{"BareMarker", &kHeredoc, nullptr, "cat <<EOF | x\r\na \"b\r\nEOF\r\nc",
                 "cat S{<<EOF} | x\nS{a \"b\nEOF}\nc"},
        RuleCase{"QuotedMarkers", &kHeredoc, nullptr,
                 "a <<'E1' << \"E2\"\r\nx\r\nE1\r\ny\r\nE2\r\nz",
                 "a S{<<'E1'} S{<< \"E2\"}\nS{x\nE1}\nS{y\nE2}\nz"},
        RuleCase{"BackslashMarker", &kHeredoc, nullptr, "a <<\\END\r\n$x\r\nEND",
                 "a S{<<\\END}\nS{$x\nEND}"},
        RuleCase{"IndentedEndNeedsTheDash", &kHeredoc, nullptr, "<<E\r\n  E\r\nE\r\n.",
                 "S{<<E}\nS{  E\nE}\n."},
        RuleCase{"DashAllowsAnIndentedEnd", &kHeredoc, nullptr, "<<-E\r\n  x\r\n  E\r\n.",
                 "S{<<-E}\nS{  x\n  E}\n."},
        RuleCase{"MarkerInsideALineIsText", &kHeredoc, nullptr, "<<E\r\nE x\r\nxE\r\nE",
                 "S{<<E}\nS{E x\nxE\nE}"},
        RuleCase{"CommentOnTheOpeningLine", &kHeredoc, nullptr, "<<E # why\r\na\r\nE",
                 "S{<<E} C{# why}\nS{a\nE}"},
        RuleCase{"MarkerInsideACommentOpensNothing", &kHeredoc, nullptr, "# <<E\r\na\r\nE",
                 "C{# <<E}\na\nE"},
        RuleCase{"ShiftIsNoHeredoc", &kHeredoc, nullptr, "$((1 << 2))\r\n2", "$((1 << 2))\n2"},
        RuleCase{"UnclosedQuoteIsNoHeredoc", &kHeredoc, nullptr, "<<'E\r\nx", "<<'E\nx"},
        RuleCase{"UnterminatedAtTextEnd", &kHeredoc, nullptr, "<<E\r\na\r\nb", "S{<<E}\nS{a\nb}"},
        RuleCase{"OpenerOnTheLastLine", &kHeredoc, nullptr, "x <<E", "x S{<<E}"},
        RuleCase{"EmptyText", &kHeredoc, nullptr, "<<E\r\nE\r\nx", "S{<<E}\nS{E}\nx"},
        RuleCase{"PhpIndentedAndTrailed", &kPhpHeredoc, nullptr,
                 "f(<<<EOT\r\n  a // b\r\n  EOT, 1); // c",
                 "f(S{<<<EOT}\nS{  a // b\n  EOT}, 1); C{// c}"},
        RuleCase{"NextTextAfterATrailedEnd", &kPhpHeredoc, nullptr,
                 "<<<A <<<B\r\nx\r\nA; y\r\nz\r\nB\r\nc",
                 "S{<<<A} S{<<<B}\nS{x\nA}; y\nS{z\nB}\nc"},
        RuleCase{"TrailBytesInTheText", &kHeredoc, nullptr, "<<E\r\n\x81\x45\r\nE",
                 "S{<<E}\nS{\x81\x45\nE}", TextEncoding::CodePage}),
    CaseName);

// A quote operator takes any delimiter; brackets close with their partner and nest.
INSTANTIATE_TEST_SUITE_P(
    QuoteOperators, RuleCases,
    ::testing::Values(
        RuleCase{"AnyDelimiter", &kQuotes, nullptr, "q!a#b! qq|c| qw/d e/ x",
                 "S{q!a#b!} S{qq|c|} S{qw/d e/} x"},
        RuleCase{"BracketsNest", &kQuotes, nullptr, "q{a {b} c} d", "S{q{a {b} c}} d"},
        RuleCase{"NestedOnceStaysOpen", &kQuotes, nullptr, "q(a (b) c\r\nd", "S{q(a (b) c\nd}"},
        RuleCase{"EscapedCloser", &kQuotes, nullptr, "q(a\\)b) c", "S{q(a\\)b)} c"},
        RuleCase{"BackslashDelimiter", &kQuotes, nullptr, "q\\a\\ x s\\b\\c\\ y",
                 "S{q\\a\\} x S{s\\b\\c\\} y"},
        RuleCase{"MultilineBody", &kQuotes, nullptr, "qw<\r\na\r\n> x", "S{qw<\na\n>} x"},
        RuleCase{"TwoPartsOneDelimiter", &kQuotes, nullptr, "s/a\\/b/c/gi; y",
                 "S{s/a\\/b/c/gi}; y"},
        RuleCase{"TwoPartsInBrackets", &kQuotes, nullptr, "s{a}{b}g tr[a-z] [A-Z];",
                 "S{s{a}{b}g} S{tr[a-z] [A-Z]};"},
        RuleCase{"MatchWithFlags", &kQuotes, nullptr, "m#x#i and", "S{m#x#i} and"},
        RuleCase{"NamesAreWholeWords", &kQuotes, nullptr, "$s/2 quit(1) qs(x)",
                 "$s/2 quit(1) qs(x)"},
        RuleCase{"SeparatorsAreNoDelimiters", &kQuotes, nullptr, "(s => 1, y, q) $h{m}",
                 "(s => 1, y, q) $h{m}"},
        RuleCase{"BlankIsNoDelimiter", &kQuotes, nullptr, "s (1)", "s (1)"},
        RuleCase{"MethodCallIsNoQuote", &kQuotes, nullptr, "$o->s(1)", "$o->s(1)"},
        RuleCase{"InsideACommentNothing", &kQuotes, nullptr, "# q(x\r\ny", "C{# q(x}\ny"},
        RuleCase{"UnterminatedAtTextEnd", &kQuotes, nullptr, "s/a/b", "S{s/a/b}"},
        RuleCase{"PercentForms", &kPercent, nullptr, "%w[a b] %q(c) %(d) x % y %quit",
                 "S{%w[a b]} S{%q(c)} S{%(d)} x % y %quit"},
        RuleCase{"TrailClosesNothing", &kQuotes, nullptr, "q{\x81}} x", "S{q{\x81}}} x",
                 TextEncoding::CodePage}),
    CaseName);

// A hole in a string is code up to its matching closer; its delimiters stay string unless the
// form says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Holes, RuleCases,
    ::testing::Values(
        RuleCase{"TemplateHole", &kTemplate, &kPythonWords, "`a ${def} b` c",
                 "S{`a ${}K{def}S{} b`} c"},
        RuleCase{"NestedBracesInTheHole", &kTemplate, nullptr, "`${ {a: {}} }x`",
                 "S{`${} {a: {}} S{}x`}"},
        RuleCase{"StringInTheHoleWithItsOwnHole", &kTemplate, nullptr, "`${f(`x${y}`, \"}\")}`",
                 "S{`${}f(S{`x${}yS{}`}, S{\"}\"})S{}`}"},
        RuleCase{"EscapedHoleIsText", &kTemplate, nullptr, "`\\${a}`", "S{`\\${a}`}"},
        RuleCase{"NoHoleInAPlainString", &kTemplate, nullptr, "\"${a}\"", "S{\"${a}\"}"},
        RuleCase{"CommentInTheHoleRunsToTheLineEnd", &kTemplate, nullptr, "`${a // }`\r\n}`",
                 "S{`${}a C{// }`}\nS{}`}"},
        RuleCase{"UnterminatedHoleAtTextEnd", &kTemplate, nullptr, "`${a", "S{`${}a"},
        RuleCase{"FStringHole", &kFString, nullptr, "f\"a{x}b\" \"{x}\"",
                 "S{f\"a{}xS{}b\"} S{\"{x}\"}"},
        RuleCase{"DoubledBraceIsText", &kFString, nullptr, "f'{{x}}'", "S{f'{{x}}'}"},
        RuleCase{"FormatEndsTheCode", &kFString, nullptr, "f'{x:>{w}}' y",
                 "S{f'{}xS{:>{}wS{}}'} y"},
        RuleCase{"FStringEndsAtTheLineEnd", &kFString, nullptr, "f'{x\r\n'", "S{f'{}x\nS{'}"},
        RuleCase{"ShellVariablesAreCode", &kShellHoles, nullptr, "\"a $HOME $1 $? $ b\"",
                 "S{\"a }$HOMES{ }$1S{ }$?S{ $ b\"}"},
        RuleCase{"ShellCommandHoleAndBraces", &kShellHoles, nullptr, "\"$(ls \"$d\") ${x%/}\"",
                 "S{\"}$(ls S{\"}$dS{\"})S{ ${}x%/S{}\"}"},
        RuleCase{"ShellArithmeticParentheses", &kShellHoles, nullptr, "\"$((1 + (2))) x\"",
                 "S{\"}$((1 + (2)))S{ x\"}"},
        RuleCase{"SingleQuotesHaveNoHoles", &kShellHoles, nullptr, "'$x $(y)'", "S{'$x $(y)'}"},
        RuleCase{"CodeEscapeOpensNothing", &kShellEscape, nullptr, "'a'\\''b' \\\" \\# x \\",
                 "S{'a'}\\'S{'b'} \\\" \\# x \\"},
        RuleCase{"CodeEscapeBeforeALineBreak", &kShellEscape, nullptr, "a \\\r\n'b'",
                 "a \\\nS{'b'}"},
        RuleCase{"CodeEscapeBeforeAPair", &kShellEscape, nullptr, "\\\x81\x5c'x'",
                 "\\\x81\x5cS{'x'}", TextEncoding::CodePage},
        RuleCase{"Symbols", &kSymbols, nullptr, "f :a, :b? => :c_d!",
                 "f S{:a}, S{:b?} => S{:c_d!}"},
        RuleCase{"NoSymbolAfterAWordOrInAPath", &kSymbols, nullptr, "A::B x ?a:b {k:1} : :1",
                 "A::B x ?a:b {k:1} : :1"},
        RuleCase{"TrailLetterIsNoWordBeforeASymbol", &kSymbols, nullptr,
                 "\x81"
                 "A:a b:c",
                 "\x81"
                 "AS{:a} b:c",
                 TextEncoding::CodePage},
        RuleCase{"EverySymbolMarker", &kLispSymbols, nullptr, "(f :key #:name 'sym ':k)",
                 "(f S{:key} S{#:name} S{'sym} 'S{:k})"},
        RuleCase{"TheLongestSymbolMarkerWins", &kLispSymbols, nullptr, "#:a #::b",
                 "S{#:a} #::b"},
        RuleCase{"NoSymbolAfterAWordOrItsMarker", &kLispSymbols, nullptr, "a:b x'y ''z #'f '(a)",
                 "a:b x'y ''z #S{'f} '(a)"},
        RuleCase{"ASymbolOfAnyWordByte", &kLispSymbols, nullptr, "'*x* :*y* '1+ :2 '-",
                 "S{'*x*} :*y* S{'1+} :2 S{'-}"},
        RuleCase{"VariablesBetweenTwoBytes", &kBatch, nullptr,
                 "\"%NAME% %1 %* %~dp0x %%i %%~ni !V! %1%2\"",
                 "S{\"}%NAME%S{ }%1S{ }%*S{ }%~dp0S{x }%%iS{ }%%~niS{ }!V!S{ }%1%2S{\"}"},
        RuleCase{"NoVariableWithoutItsName", &kBatch, nullptr, "\"100% %~x %% ! a!\" \"%a",
                 "S{\"100% %~x %% ! a!\"} S{\"%a}"},
        // Delayed expansion has only !NAME!: no arguments, no for variables.
        RuleCase{"ArgumentsOnlyForTheirSigil", &kBatch, nullptr, "\"Wow!1 ok\" \"yes!*\" \"!!abc\"",
                 "S{\"Wow!1 ok\"} S{\"yes!*\"} S{\"!!abc\"}"},
        // A sigil as the text's last byte: nothing is read past the end.
        RuleCase{"ASigilEndsTheText", &kBatch, nullptr, "x \"%", "x S{\"%}"},
        RuleCase{"QuotedArgumentsEscapeNothing", &kBatch, nullptr, "echo ^\"x \"a^\" b",
                 "echo ^\"x S{\"a^\"} b"},
        RuleCase{"AMarkAnywhereCountsAfterAWordOrItself", &kTex, nullptr,
                 "\\def\\foo{x\\relax}\\\\ \\% 1\\%a % c",
                 "K{\\def}K{\\foo}{xK{\\relax}}\\\\ \\% 1\\%a C{% c}"},
        RuleCase{"EachMarkAnywhereRightAfterAnother", &kTex, nullptr, "a\\@x\\@y\\z \\1",
                 "aM{\\@x}M{\\@y}K{\\z} \\1"},
        RuleCase{"SigilStaysString", &kKotlinVar, nullptr, "\"$name ${a.b} $1\"",
                 "S{\"$}nameS{ ${}a.bS{} $1\"}"},
        RuleCase{"TrailBraceOpensNoHole", &kTemplate, nullptr, "`\x81{a}`", "S{`\x81{a}`}",
                 TextEncoding::CodePage}),
    CaseName);

// A sigil, an escape and the byte after it are source text too: a sigil or escaped byte that
// the dialect rewrites is written as its rewrite, with the name after the sigil as it stands.
TEST(StringSigil, TakesTheRewritesOfItsText) {
  const struct {
    const char* section;
    const char* source;
    const char* html;
  } cases[] = {
      {"String=\" \" codevar=<", "\"a<b&\"",
       "<font color=#FF00FF>\"a</font>&lt;b<font color=#FF00FF>&amp;\"</font>"},
      {"String=\" \" var=&", "\"&x1 &\"",
       "<font color=#FF00FF>\"&amp;</font>x1<font color=#FF00FF>&nbsp;&amp;\"</font>"},
      {"String=\" \" escape=&", "\"&<&&\"",
       "<font color=#FF00FF>\"&amp;&lt;&amp;&amp;\"</font>"},
  };
  for (const auto& c : cases) {
    const Syntax syntax = SyntaxOf(c.section);
    ColorizeOptions html{MarkupDialect::HTML, false, TextEncoding::Utf8, &syntax.rules};
    EXPECT_EQ(Colorize(SourceKind::Rules, c.source, ConversionSettings{}, html, syntax.tables),
              c.html)
        << c.section;
  }
}

// Holes in strings in holes, as deep as a text may nest them: the scanner still ends.
TEST(RuleHoles, DeepNestingEnds) {
  std::string source;
  for (int i = 0; i < 5000; ++i) source += "`${";
  const Syntax syntax = SyntaxOf(kTemplate);
  ColorizeOptions options{MarkupDialect::HTML, false, TextEncoding::Utf8, &syntax.rules};
  const std::string seen =
      ReadBack(Colorize(SourceKind::Rules, source, ConversionSettings{}, options, syntax.tables));
  std::string text;
  for (char c : seen) {
    if (c != 'S' && c != '{' && c != '}') text += c;
  }
  std::string bare;
  for (char c : source) {
    if (c != '{') bare += c;
  }
  EXPECT_EQ(text, bare);
}

// Settings files: headers as keywords, values as strings.
INSTANTIATE_TEST_SUITE_P(
    SettingsLines, RuleCases,
    ::testing::Values(
        RuleCase{"HeaderAndValues", &kSettings, &kSettingsWords,
                 "[core]\r\n  editor = vim -f \r\nbare: true\r\nflag",
                 "K{[core]}\n  editor = S{vim -f} \nbare: S{true}\nflag"},
        RuleCase{"HeaderWithMoreIsNoHeader", &kSettings, nullptr, "[a] b\r\n[a]] \r\n",
                 "[a] b\nK{[a]]} \n"},
        RuleCase{"ValueUpToAComment", &kSettings, nullptr, "a=b;c ; d\r\nurl = x#y # z",
                 "a=S{b;c} C{; d}\nurl = S{x#y} C{# z}"},
        RuleCase{"FirstSeparatorWins", &kSettings, nullptr, "a:b=c", "a:S{b=c}"},
        RuleCase{"EmptyValue", &kSettings, nullptr, "a =\r\nb = ; c", "a =\nb = C{; c}"},
        RuleCase{"CommentLineKeepsItsSeparator", &kSettings, nullptr, "; a = b\r\n# [x]",
                 "C{; a = b}\nC{# [x]}"},
        RuleCase{"QuotedValue", &kSettings, nullptr, "a = \"b ; c\" ; d\r\ne = 'f",
                 "a = S{\"b ; c\"} C{; d}\ne = S{'f}"},
        RuleCase{"LoneCrEndsTheValue", &kSettings, nullptr, "a = b\rc\r\nd", "a = S{b}\rc\nd"},
        RuleCase{"TrailBracketClosesNoHeader", &kSettings, nullptr, "[\x81]\r\n[\x81]]",
                 "[\x81]\nK{[\x81]]}", TextEncoding::CodePage},
        RuleCase{"CommentAfterAHeader", &kSettings, nullptr, "[a] ; c\r\n[b]# x",
                 "K{[a]} C{; c}\n[b]# x"}),
    CaseName);

// A value whose line ends in a backslash goes on in the next line; the backslash is code.
INSTANTIATE_TEST_SUITE_P(
    ContinuedValues, RuleCases,
    ::testing::Values(
        RuleCase{"BackslashCarriesTheValueOn", &kContinued, nullptr,
                 "a = b \\\r\n  c = d \\\r\ne\r\n  f = g\r\n  h",
                 "a = S{b} \\\n  S{c = d} \\\nS{e}\n  f = S{g}\n  h"},
        RuleCase{"IndentAloneContinuesNothing", &kContinued, nullptr, "a = b\r\n  c\r\n  d: e",
                 "a = S{b}\n  c\n  d: S{e}"},
        RuleCase{"BackslashBeforeACommentIsText", &kContinued, nullptr, "a = b \\ ; c\r\nd",
                 "a = S{b \\} C{; c}\nd"},
        RuleCase{"BackslashAloneOpensAValue", &kContinued, nullptr, "a = \\\r\nb ; c\r\nd",
                 "a = \\\nS{b} C{; c}\nd"},
        RuleCase{"CommentLineEndsTheValue", &kContinued, nullptr, "a = b\\\r\n; c\r\nd",
                 "a = S{b}\\\nC{; c}\nd"},
        RuleCase{"TrailBackslashCarriesNothing", &kContinued, nullptr, "a = \x81\\\r\nb",
                 "a = S{\x81\\}\nb", TextEncoding::CodePage},
        RuleCase{"OffWithoutTheRule", &kSettings, nullptr, "a = b \\\r\nc",
                 "a = S{b \\}\nc"}),
    CaseName);

// Block scalars: the lines indented past their key are text as they stand.
INSTANTIATE_TEST_SUITE_P(
    BlockTexts, RuleCases,
    ::testing::Values(
        RuleCase{"QuotesCommentsAndWordsInside", &kYamlBlocks, &kSettingsWords,
                 "a: |\r\n  it's \"x\" # no true\r\nb: 'y' # c",
                 "a: |\n  it's \"x\" # no true\nb: S{'y'} C{# c}"},
        RuleCase{"IndicatorsAndACommentAfter", &kYamlBlocks, nullptr,
                 "a: >-2 # c\r\n  'x'\r\nb: |+\r\n  'y'", "a: >-2 C{# c}\n  'x'\nb: |+\n  'y'"},
        RuleCase{"EmptyAtTheEnd", &kYamlBlocks, nullptr, "a: 'x'\r\nb: |", "a: S{'x'}\nb: |"},
        RuleCase{"EmptyBeforeTheEnd", &kYamlBlocks, nullptr, "b: >\r\n", "b: >\n"},
        RuleCase{"EmptyBeforeASibling", &kYamlBlocks, nullptr, "a: |\r\nb: 'y'",
                 "a: |\nb: S{'y'}"},
        RuleCase{"EndsAtItsKeysIndent", &kYamlBlocks, nullptr,
                 "- k: |\r\n    x 'q'\r\n  j: 'y'\r\n- |\r\n  'z'\r\n- 'w'",
                 "- k: |\n    x 'q'\n  j: S{'y'}\n- |\n  'z'\n- S{'w'}"},
        RuleCase{"EmptyAndBlankLinesInside", &kYamlBlocks, nullptr,
                 "a: |\r\n  x\r\n\r\n   \r\n  'y'\r\nb: 'z'", "a: |\n  x\n\n   \n  'y'\nb: S{'z'}"},
        RuleCase{"TabsIndentToo", &kYamlBlocks, nullptr, "a: |\r\n\t'x'\r\nb: 'y'",
                 "a: |\n    'x'\nb: S{'y'}"},
        RuleCase{"LoneCrStaysInItsLine", &kYamlBlocks, nullptr, "a: |\r\n  x\r'y'\r\nb: 'z'",
                 "a: |\n  x\r'y'\nb: S{'z'}"},
        RuleCase{"NoIndicatorMidValue", &kYamlBlocks, nullptr, "a: x | y\r\n 'z'\r\nb: |x\r\n 'w'",
                 "a: x | y\n S{'z'}\nb: |x\n S{'w'}"},
        RuleCase{"IndicatorInsideAStringIsText", &kYamlBlocks, nullptr, "a: '|'\r\n 'x'",
                 "a: S{'|'}\n S{'x'}"},
        RuleCase{"FirstOnItsLine", &kYamlBlocks, nullptr, "|\r\n'x'\r\n", "|\n'x'\n"}),
    CaseName);

// Argument lists: after a command word every argument is a string, but for comments, quoted
// and bracket arguments, holes and listed words.
INSTANTIATE_TEST_SUITE_P(
    ArgumentLists, RuleCases,
    ::testing::Values(
        RuleCase{"ArgumentsAreStrings", &kCmakeArguments, &kCmakeWords, "set(x ${y}/z \"w\" PUBLIC) x",
                 "R{set}(S{x} ${y}S{/z} S{\"w\"} M{PUBLIC}) x"},
        RuleCase{"CloserInsideAQuotedArgument", &kCmakeArguments, &kCmakeWords,
                 "if(x \"^(.*)$\" y) set(a)", "K{if}(S{x} S{\"^(.*)$\"} S{y}) R{set}(S{a})"},
        RuleCase{"NestedParentheses", &kCmakeArguments, &kCmakeWords, "if(NOT (a (b)) c)\r\nset(d)",
                 "K{if}(M{NOT} (S{a} (S{b})) S{c})\nR{set}(S{d})"},
        RuleCase{"UnterminatedAtTheEnd", &kCmakeArguments, &kCmakeWords, "set(a b\r\n  c",
                 "R{set}(S{a} S{b}\n  S{c}"},
        RuleCase{"CommentsAndBracketsInside", &kCmakeArguments, &kCmakeWords,
                 "set(a # c )\r\n #[[ x ]] [=[ y ) ]=] b)",
                 "R{set}(S{a} C{# c )}\n C{#[[ x ]]} S{[=[ y ) ]=]} S{b})"},
        RuleCase{"EscapesStayInTheirArgument", &kCmakeArguments, &kCmakeWords, "set(a\\ b\\) c\\)",
                 "R{set}(S{a\\ b\\)} S{c\\)}"},
        RuleCase{"ListedWordsInTheirCaseAlone", &kCmakeArguments, &kCmakeWords,
                 "SET(not NOT NOTx x${NOT})", "R{SET}(S{not} M{NOT} S{NOTx} S{x}${M{NOT}})"},
        RuleCase{"NestedHoles", &kCmakeArguments, &kCmakeWords, "set(a${b${c}}d $ENV{e}f)",
                 "R{set}(S{a}${b${c}}S{d} $ENV{e}S{f})"},
        RuleCase{"HoleEndsWithItsArgument", &kCmakeArguments, &kCmakeWords, "set(${a b)",
                 "R{set}(${a S{b})"},
        RuleCase{"OnlyAfterAWord", &kCmakeArguments, &kCmakeWords, "(a) x (b)\r\n(c)",
                 "(a) x (S{b})\n(c)"},
        RuleCase{"LoneCrInsideTheList", &kCmakeArguments, &kCmakeWords, "set(a\rb)", "R{set}(S{a}\rS{b})"},
        RuleCase{"HoleCutByAComment", &kArgumentsBesideBraceComments, &kCmakeWords,
                 "set(a${-x-} b)", "R{set}(S{a$}C{{-x-}} S{b})"}),
    CaseName);

// An opener that a quote after it makes code: url(x) is a literal, url("x") a call.
INSTANTIATE_TEST_SUITE_P(
    OpenersBeforeQuotes, RuleCases,
    ::testing::Values(
        RuleCase{"UnquotedIsOneLiteral", &kCssUrl, nullptr, "a{b:url(x.png) c-url(d)}",
                 "a{b:S{url(x.png)} c-url(d)}"},
        RuleCase{"QuotedIsACall", &kCssUrl, nullptr, "url(\"y)\") url( 'z' ) url()",
                 "url(S{\"y)\"}) url( S{'z'} ) S{url()}"},
        RuleCase{"AtTheEnd", &kCssUrl, nullptr, "a url(", "a S{url(}"},
        RuleCase{"BlanksAtTheEnd", &kCssUrl, nullptr, "url(  \r\n'x'", "S{url(  }\nS{'x'}"}),
    CaseName);

// Marked words, labels and capitals: words coloured by what stands beside them.
INSTANTIATE_TEST_SUITE_P(
    WordsByTheirNeighbours, RuleCases,
    ::testing::Values(
        RuleCase{"Tags", &kYamlBlocks, nullptr, "a: !Ref b\r\nc: !!str 1\r\nd: x!y ! z !!",
                 "a: K{!Ref} b\nc: K{!!str} 1\nd: x!y ! z !!"},
        RuleCase{"TagInAStringIsText", &kYamlBlocks, nullptr, "a: '!x' !y", "a: S{'!x'} K{!y}"},
        RuleCase{"HashLabels", &kLabels, nullptr,
                 "f(a: 1, \"b\": 2, c::D, x ? y : z, :e, 1: 2, g?: 3)",
                 "f(S{a:} 1, S{\"b\":} 2, c::D, x ? y : z, S{:e}, 1: 2, S{g?:} 3)"},
        RuleCase{"NoLabelAfterItsMarker", &kLabels, nullptr, ":a: b", "S{:a}: b"},
        RuleCase{"CapitalizedWords", &kCapitals, &kCapitalsWords,
                 "data T = Just x | Nothing -- Maybe\r\n_X xY",
                 "K{data} M{T} = M{Just} x | K{Nothing} C{-- Maybe}\n_X xY"}),
    CaseName);

// A quote opens a string only where a value can start.
INSTANTIATE_TEST_SUITE_P(
    StringPlaces, RuleCases,
    ::testing::Values(
        RuleCase{"AfterAColonOrADash", &kYaml, nullptr, "a: 'x'\r\n- \"y\"\r\n'k': [ 'a', 'b' ]",
                 "a: S{'x'}\n- S{\"y\"}\nS{'k'}: [ S{'a'}, S{'b'} ]"},
        RuleCase{"ApostropheInText", &kYaml, nullptr, "a: it's b's\r\nc: x \"y\"",
                 "a: it's b's\nc: x \"y\""},
        RuleCase{"UnterminatedAtLineEnd", &kYaml, nullptr, "a: 'x\r\nb", "a: S{'x}\nb"},
        RuleCase{"AfterATrailIsText", &kYaml, nullptr, "\x81: 'x' \x81{ 'y'",
                 "\x81: S{'x'} \x81{ 'y'", TextEncoding::CodePage},
        RuleCase{"TransposeIsCode", &kTranspose, nullptr, "b = a' + x(1)' * c.' + d'' % t",
                 "b = a' + x(1)' * c.' + d'' C{% t}"},
        RuleCase{"QuoteAfterABlankOrOperator", &kTranspose, nullptr, "s = ['it''s' 'x'];",
                 "s = [S{'it''s'} S{'x'}];"},
        RuleCase{"TransposeAfterATrailIsAString", &kTranspose, nullptr, "\x81' x'", "\x81S{' x'}",
                 TextEncoding::CodePage}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(Words, RuleCases,
                         ::testing::Values(RuleCase{"CaseSensitiveWords", &kPython, &kPythonWords,
                                                    "None none DEF def", "M{None} none DEF K{def}"},
                                           RuleCase{"CaseFoldedWords", &kSql, &kPythonWords,
                                                    "DEF def", "K{DEF} K{def}"},
                                           RuleCase{"NoWordInsideComment", &kPython, &kPythonWords,
                                                    "# def", "C{# def}"}),
                         CaseName);

// Words are cut and looked up eight bytes at a time: each length around those steps, listed and
// one byte off, in the middle of the text and at its end, with case kept and with case folded.
const std::string kStepWords =
    "[Keyword]\nabcdefg\nabcdefgh\nabcdefghi\nabcdefghijklmno\nabcdefghijklmnop\n"
    "abcdefghijklmnopq\n[Macro]\nAbcdefghI\nx\n";
const std::string kKeptCase = "CaseSensitive=1\nWordBytes=$";
const std::string kFoldedCase = "CaseSensitive=0\nWordBytes=$";
const std::string kStepText =
    "abcdefg abcdefgh abcdefghi abcdefghijklmno abcdefghijklmnop abcdefghijklmnopq\r\n"
    "abcdefgX abcdefghX abcdefghiX abcdefghijklmnoX abcdefghijklmnopX $abcdefgh\r\n"
    "ABCDEFGH ABCDEFGHI ABCDEFGHIJKLMNO AbcdefghI X x abcdefghijklmno";
INSTANTIATE_TEST_SUITE_P(
    WordSteps, RuleCases,
    ::testing::Values(
        RuleCase{"CaseKept", &kKeptCase, &kStepWords, kStepText,
                 "K{abcdefg} K{abcdefgh} K{abcdefghi} K{abcdefghijklmno} K{abcdefghijklmnop} "
                 "K{abcdefghijklmnopq}\nabcdefgX abcdefghX abcdefghiX abcdefghijklmnoX "
                 "abcdefghijklmnopX $abcdefgh\nABCDEFGH ABCDEFGHI ABCDEFGHIJKLMNO M{AbcdefghI} X M{x} "
                 "K{abcdefghijklmno}"},
        RuleCase{"CaseFolded", &kFoldedCase, &kStepWords, kStepText,
                 "K{abcdefg} K{abcdefgh} K{abcdefghi} K{abcdefghijklmno} K{abcdefghijklmnop} "
                 "K{abcdefghijklmnopq}\nabcdefgX abcdefghX abcdefghiX abcdefghijklmnoX "
                 "abcdefghijklmnopX $abcdefgh\nK{ABCDEFGH} K{ABCDEFGHI} K{ABCDEFGHIJKLMNO} K{AbcdefghI} "
                 "M{X} M{x} "
                 "K{abcdefghijklmno}"}),
    CaseName);

// The bytes right outside the ranges of word bytes ("/" ":" "@" "[" "`" "{") end a word; those
// at their edges ("0" "9" "A" "Z" "a" "z" "_") do not, wherever a word stands.
const std::string kEdgeWords = "[Keyword]\nz9\n_a0Z\nb_9\n";
const std::string kEdgeText =
    "z9 _a0Z b_9 az09_AZ z9x Z9 `z9` {z9} @_a0Z[ /z9: $z9 padding to sixteen bytes";
INSTANTIATE_TEST_SUITE_P(
    WordEdges, RuleCases,
    ::testing::Values(
        RuleCase{"CaseKept", &kKeptCase, &kEdgeWords, kEdgeText,
                 "K{z9} K{_a0Z} K{b_9} az09_AZ z9x Z9 `K{z9}` {K{z9}} @K{_a0Z}[ /K{z9}: "
                 "$z9 padding to sixteen bytes"},
        RuleCase{"CaseFolded", &kFoldedCase, &kEdgeWords, kEdgeText,
                 "K{z9} K{_a0Z} K{b_9} az09_AZ z9x K{Z9} `K{z9}` {K{z9}} @K{_a0Z}[ "
                 "/K{z9}: $z9 padding to sixteen bytes"}),
    CaseName);

// A language whose words keep their case looks short words up in a table of its own: with
// nearly five hundred entries (a quarter of its slots) some neighbouring slots are all taken,
// so some words stand beyond the first place their lookup looks. Every listed word is still
// found, and a word one byte off is not.
TEST(RuleWords, EveryListedWordOfACrowdedTableIsFound) {
  std::string words = "[Keyword]\n";
  std::string source;
  std::string seen;
  for (char a = 'a'; a <= 'z'; ++a) {
    for (char b = 'a'; b <= 's'; ++b) {
      const std::string word = std::string{'k', a, b};
      words += word + "\n";
      source += word + " " + word + "Q ";
      seen += "K{" + word + "} " + word + "Q ";
    }
  }
  const Syntax syntax = SyntaxOf(kKeptCase, words);
  ColorizeOptions options{MarkupDialect::HTML, false, TextEncoding::Utf8, &syntax.rules};
  EXPECT_EQ(
      ReadBack(Colorize(SourceKind::Rules, source, ConversionSettings{}, options, syntax.tables)),
      seen);
}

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
      {"LineComment=# notafter=", 3, "unknown option \"notafter=\""},
      {"BlockComment=/+ +/ nest", 3, "unknown option \"nest\""},
      {"BlockComment=(*", 3, "without a closer"},
      {"String=\"", 3, "string without a closer"},
      {"String=\" \" raw", 3, "unknown option \"raw\""},
      {"String=123456789 \"", 3, "longer than 8 bytes"},
      {"; fine\n\nCaseSensitive=yes", 5, "expected 0 or 1"},
      {"WordBytes=\xC3\xA9", 3, "printable ASCII"},
      {"NoEquals", 3, "expected Key=Value"},
      {"Regex=/", 3, "regular expression without a closer"},
      {"Heredoc=<< dash", 3, "unknown option \"dash\""},
      {"String=\" \" hole=$<", 3, "a hole's opener ends in {, ( or ["},
      {"String=\" \" format=::", 3, "unknown option \"format=::\""},
      {"String=\" \" codevar=%%%", 3, "codevar= takes one byte or two, not \"%%%\""},
      {"String=\" \" codeargs=%", 3, "codeargs=% follows no codevar= pair of that byte"},
      {"String=\" \" codevar=%\"", 3, "a variable's bytes cannot close its string"},
      {"SectionHeader=[", 3, "section header without a closer"},
      {"KeyValue==:", 3, "a separator is one byte"},
      {"CodeEscape=\\\\", 3, "an escape is one byte"},
      {"Symbol=", 3, "empty marker"},
      {"Symbol=: anyname", 3, "unknown option \"anyname\""},
      {"WordMark=\\ keyword everywhere", 3, "unknown option \"everywhere\""},
      {"QuoteOperator=q parts=2", 3, "unknown option \"parts=2\""},
      {"QuoteOperator=twoparts", 3, "empty marker"},
      {"Heredoc=", 3, "empty marker"},
      {"Regex=/ / before=(", 3, "unknown option \"before=(\""},
      {"BlockComment=/* */ levels", 3, "levels need an opener ending in [["},
      {"BlockComment=--[[ ]] levels nested", 3, "levels and nested on one pair"},
      {"String=[[ ]] level", 3, "unknown option \"level\""},
      {"String=[ ] levels", 3, "levels need an opener ending in [["},
      {"BlockComment=--[[ ]] deep", 3, "unknown option \"deep\""},
      {"WordMark=!", 3, "word mark without a list"},
      {"WordMark=! type", 3, "expected keyword, macro or register, not \"type\""},
      {"WordMark=! keyword bold", 3, "unknown option \"bold\""},
      {"CapitalizedWords=types", 3, "expected keyword, macro or register"},
      {"BlockText=after=:", 3, "empty marker"},
      {"BlockText=| before=:", 3, "unknown option \"before=:\""},
      {"WordLabel=", 3, "empty marker"},
      {"ContinuedValues=yes", 3, "expected 0 or 1"},
      {"String=url( ) notbefore=", 3, "unknown option \"notbefore=\""},
      {"ArgumentList=(", 3, "argument list without a closer"},
      {"ArgumentList=( (", 3, "two different bytes"},
      {"ArgumentList=(( ))", 3, "two different bytes"},
      {"ArgumentList=( ) hole=$<", 3, "a hole's opener ends in {, ( or ["},
      {"ArgumentList=( ) holes", 3, "unknown option \"holes\""},
      {"String=\" \" escape=", 3, "an escape is one byte or up to 4 printable ASCII bytes"},
      {"String=\" \" escape=$$$$\\", 3, "up to 4 printable ASCII bytes, not \"$$$$\\\""},
      {"String=\" \" escape=\xC3\xA9", 3, "up to 4 printable ASCII bytes"},
      {"String=\" \" continued=", 3, "continued= takes one printable ASCII byte, not \"\""},
      {"String=\" \" continued=\\\\", 3,
       "continued= takes one printable ASCII byte, not \"\\\\\""},
      {"String=\" \" continued=\xA5", 3, "continued= takes one printable ASCII byte, not \"\xA5\""},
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

// The head before the first word list is read within its bound: a section that runs past it is
// broken at the line that crosses it, one that begins past it is none, and a file whose word
// lists begin within it is read whole, whatever their length.
TEST(LanguageSection, TheHeadIsReadWithinItsBound) {
  const std::string filler = "; " + std::string(kMaxLanguageHeadBytes, 'x') + "\n";
  const std::string near_filler = "; " + std::string(kMaxLanguageHeadBytes - 40, 'x') + "\n";
  struct Case {
    const char* what;
    std::string file;
    bool present;
    std::size_t error_line;  // 0: none
  };
  const Case cases[] = {
      {"a long comment in the section", "[Language]\nLabel=X\n" + filler + "[Keyword]\nif\n", true,
       3},
      {"a long key line", "[Language]\nLabel=X" + std::string(kMaxLanguageHeadBytes, 'y') + "\n",
       true, 2},
      {"a section after a long head", filler + "[Language]\nLabel=X\n", false, 0},
      {"just within the bound", "[Language]\nLabel=X\n" + near_filler + "[Keyword]\nif\n", true, 0},
      {"long word lists after the section",
       "[Language]\nLabel=X\n[Keyword]\n" + filler + filler + "[Language]\nColour=red\n", true, 0},
  };
  for (const Case& c : cases) {
    const ParsedLanguageSection parsed = ParseLanguageSection(c.file);
    EXPECT_EQ(parsed.present, c.present) << c.what;
    EXPECT_EQ(parsed.error ? parsed.error->line : 0u, c.error_line) << c.what;
    if (c.error_line != 0 && parsed.error) {
      EXPECT_EQ(parsed.error->what, "the part before the first word list is longer than 64 KiB");
    }
  }
}

TEST(LanguageSection, KeysIgnoreCaseAndValuesKeepTheirInnerBlanks) {
  const ParsedLanguageSection parsed = ParseLanguageSection(
      "[Language]\r\n label = Visual Basic \r\nEXTENSIONS=vb  bas\r\nfilenames=Makefile\r\n"
      "INTERPRETERS = cscript\twscript \r\n");
  ASSERT_FALSE(parsed.error.has_value()) << parsed.error->what;
  EXPECT_EQ(parsed.section.label, "Visual Basic");
  EXPECT_EQ(parsed.section.extensions, (std::vector<std::string>{"vb", "bas"}));
  EXPECT_EQ(parsed.section.file_names, std::vector<std::string>{"Makefile"});
  EXPECT_EQ(parsed.section.interpreters, (std::vector<std::string>{"cscript", "wscript"}));
}

// A broken section leaves the words out too: the language cannot be known.
TEST(LanguageSection, ABrokenSectionLoadsNoWords) {
  // Named for this process: /tmp is shared, and another user's file of a fixed name would stand.
  const std::string path =
      ::testing::TempDir() + "/broken_section_" + std::to_string(::getpid()) + ".stx";
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("[Language]\nLabel=X\nColour=red\n[Keyword]\nif\n", file);
    std::fclose(file);
  }
  SyntaxTables tables;
  ParsedLanguageSection section;
  EXPECT_EQ(LoadSyntaxFile(path, tables, &section), SyntaxLoad::Loaded);
  std::remove(path.c_str());
  ASSERT_TRUE(section.error.has_value());
  EXPECT_EQ(section.error->line, 3u);
  EXPECT_TRUE(tables.Empty());
}

}  // namespace
}  // namespace tintra
