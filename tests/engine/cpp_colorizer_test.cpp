#include <gtest/gtest.h>

#include "engine/colorizer.h"
#include "tests/engine/colorize_case.h"

namespace tintra::testing {
namespace {

const SyntaxTables& CppTables() {
  static const SyntaxTables tables({"int", "return", "#include"}, {"NULL"}, {});
  return tables;
}

const std::string kComment = "<font color=#008000>";
const std::string kString = "<font color=#FF00FF>";
const std::string kKeyword = "<font color=#0000FF>";

class CppCases : public ::testing::TestWithParam<ColorizeCase> {};

TEST_P(CppCases, WritesExactMarkup) {
  const ColorizeCase& c = GetParam();
  EXPECT_EQ(ColorizeCpp(c.source, ConversionSettings{}, c.options, CppTables()), c.expected);
}

// The worked example of a two-line function, piece by piece.
INSTANTIATE_TEST_SUITE_P(
    WorkedExample, CppCases,
    ::testing::Values(
        ColorizeCase{"Html", "int main() // go\r\n{ return \"a<b\"; }", kHtmlLines,
                     HtmlLine("1") + kKeyword + "int</font>&nbsp;main()&nbsp;" + kComment +
                         "//&nbsp;go</font><br>" + HtmlLine("2") + "{&nbsp;" + kKeyword +
                         "return</font>&nbsp;" + kString + "&quot;a&lt;b&quot;</font>;&nbsp;}"},
        ColorizeCase{
            "Ubb", "int main() // go\r\n{ return \"a<b\"; }", kUbbLines,
            UbbLine("1") + "[color=#0000FF]int[/color] main() [color=#008000]// go[/color]\r\n" +
                UbbLine("2") + "{ [color=#0000FF]return[/color] [color=#FF00FF]\"a<b\"[/color]; }"},
        ColorizeCase{
            "CommentOverTwoLinesHtml", "/* a\r\nb */", kHtmlLines,
            HtmlLine("1") + kComment + "/*&nbsp;a<br>" + HtmlLine("2") + "b&nbsp;*/</font>"},
        ColorizeCase{"CommentOverTwoLinesUbb", "/* a\r\nb */", kUbbLines,
                     UbbLine("1") + "[color=#008000]/* a[/color]\r\n" + UbbLine("2") +
                         "[color=#008000]b */[/color]"},
        ColorizeCase{"CommentOverTwoLinesHtmlNoNumbers", "/* a\r\nb */", kHtml,
                     kComment + "/*&nbsp;a<br>\nb&nbsp;*/</font>"},
        ColorizeCase{"CommentOverTwoLinesUbbNoNumbers", "/* a\r\nb */", kUbb,
                     "[color=#008000]/* a\r\nb */[/color]"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Comments, CppCases,
    ::testing::Values(
        ColorizeCase{"EmptyBlock", "/**/", kHtml, kComment + "/**/</font>"},
        ColorizeCase{"OpeningStarNeverCloses", "/*/ x */", kHtml,
                     kComment + "/*/&nbsp;x&nbsp;*/</font>"},
        ColorizeCase{"SlashStarSlashStaysOpen", "/*/", kHtml, kComment + "/*/</font>"},
        ColorizeCase{"StarsBeforeClosing", "/***/x", kHtml, kComment + "/***/</font>x"},
        ColorizeCase{"UnterminatedBlock", "/* a", kHtml, kComment + "/*&nbsp;a</font>"},
        ColorizeCase{"UnterminatedBlockEndingInStar", "/* *", kUbb, "[color=#008000]/* *[/color]"},
        ColorizeCase{"OpeningAloneAtEnd", "x/*", kHtml, "x" + kComment + "/*</font>"},
        ColorizeCase{"BlockRewritesBytes", "/*<\t>*/", kHtml,
                     kComment + "/*&lt;&nbsp;&nbsp;&nbsp;&nbsp;&gt;*/</font>"},
        ColorizeCase{"BlockInUbbRewritesOnlyTabs", "/*< >\t*/", kUbb,
                     "[color=#008000]/*< >    */[/color]"},
        ColorizeCase{"ReaderEscapesInEveryContextHtml", "/*&[*/\"&[\"//&[", kHtml,
                     kComment + "/*&amp;[*/</font>" + kString + "&quot;&amp;[&quot;</font>" +
                         kComment + "//&amp;[</font>"},
        ColorizeCase{"ReaderEscapesInEveryContextUbb", "/*&[*/\"&[\"//&[", kUbb,
                     "[color=#008000]/*&[[b][/b]*/[/color][color=#FF00FF]\"&[[b][/b]\"[/color]"
                     "[color=#008000]//&[[b][/b][/color]"},
        ColorizeCase{
            "BlockHoldsNoWordsOrStrings", "/* int \"s\" // */int", kHtml,
            kComment + "/*&nbsp;int&nbsp;\"s\"&nbsp;//&nbsp;*/</font>" + kKeyword + "int</font>"},
        ColorizeCase{"BlockLoneCrAndLf", "/*\ra\nb*/", kHtmlLines,
                     HtmlLine("1") + kComment + "/*\ra\nb*/</font>"},
        ColorizeCase{"BlockBreakWithoutBrSwitch", "/*\r\n*/", kUbb,
                     "[color=#008000]/*\r\n*/[/color]"},
        ColorizeCase{"LineCommentAlone", "//", kHtml, kComment + "//</font>"},
        ColorizeCase{"LineCommentAtEnd", "a //", kHtml, "a&nbsp;" + kComment + "//</font>"},
        ColorizeCase{"LineCommentEndsAtBreak", "// a\r\nint", kHtml,
                     kComment + "//&nbsp;a</font><br>\n" + kKeyword + "int</font>"},
        ColorizeCase{"LineCommentBreakWithNumbers", "// a\r\nint", kUbbLines,
                     UbbLine("1") + "[color=#008000]// a[/color]\r\n" + UbbLine("2") +
                         "[color=#0000FF]int[/color]"},
        ColorizeCase{"LineCommentIgnoresLoneCrAndLf", "// a\rb\nint", kHtml,
                     kComment + "//&nbsp;a\rb\nint</font>"},
        ColorizeCase{"LineCommentEndingInLoneCr", "//\r", kHtml, kComment + "//\r</font>"},
        ColorizeCase{"LineCommentHoldsBlockOpening", "// /* x\r\ny", kHtml,
                     kComment + "//&nbsp;/*&nbsp;x</font><br>\ny"},
        ColorizeCase{"LineCommentQuoteOpensNothing", "// \"x\r\n\"y\"", kUbb,
                     "[color=#008000]// \"x[/color]\r\n[color=#FF00FF]\"y\"[/color]"},
        ColorizeCase{"DoubleSlashStar", "//*x", kHtml, kComment + "//*x</font>"},
        ColorizeCase{"SlashesAndStarsOutsideComments", "a / b a*/b", kHtml,
                     "a&nbsp;/&nbsp;b&nbsp;a*/b"},
        ColorizeCase{"SlashAtEnd", "a/", kHtml, "a/"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Strings, CppCases,
    ::testing::Values(
        ColorizeCase{"QuoteAtStartOpens", "\"x\"", kHtml, kString + "&quot;x&quot;</font>"},
        ColorizeCase{"EmptyString", "\"\"", kHtml, kString + "&quot;&quot;</font>"},
        ColorizeCase{"EmptyStringUbb", "\"\"", kUbb, "[color=#FF00FF]\"\"[/color]"},
        ColorizeCase{"StringHoldsCommentOpenings", "\"/* // \"", kHtml,
                     kString + "&quot;/*&nbsp;//&nbsp;&quot;</font>"},
        ColorizeCase{"StringHoldsNoWords", "\"int\"", kHtml, kString + "&quot;int&quot;</font>"},
        ColorizeCase{"EscapedQuotesAtTopLevelAreCopied", "x = \\\"q\\\";", kHtml,
                     "x&nbsp;=&nbsp;\\\"q\\\";"},
        ColorizeCase{
            "BackslashDoesNotProtectInsideString", "s = \"a\\\"b\";", kHtml,
            "s&nbsp;=&nbsp;" + kString + "&quot;a\\&quot;</font>b" + kString + "&quot;;</font>"},
        ColorizeCase{"UnterminatedString", "\"a b", kHtml, kString + "&quot;a&nbsp;b</font>"},
        ColorizeCase{"QuoteAsLastByte", "x\"", kUbb, "x[color=#FF00FF]\"[/color]"},
        ColorizeCase{"QuoteInsideCharacterLiteral", "c = '\"'; int", kHtml,
                     "c&nbsp;=&nbsp;'" + kString + "&quot;';&nbsp;int</font>"},
        ColorizeCase{"StringAcrossBreakHtml", "\"a\r\nb\"", kHtmlLines,
                     HtmlLine("1") + kString + "&quot;a<br>" + HtmlLine("2") + "b&quot;</font>"},
        ColorizeCase{"StringAcrossBreakUbbStaysOpen", "\"a\r\nb\"", kUbbLines,
                     UbbLine("1") + "[color=#FF00FF]\"a\r\n" + UbbLine("2") + "b\"[/color]"},
        ColorizeCase{"StringAcrossBreakNoNumbers", "\"a\r\nb\"", kHtml,
                     kString + "&quot;a<br>\nb&quot;</font>"},
        ColorizeCase{"StringEndingInLoneCr", "\"a\r", kHtml, kString + "&quot;a\r</font>"},
        ColorizeCase{"AdjacentStrings", "\"a\"\"b\"", kUbb,
                     "[color=#FF00FF]\"a\"[/color][color=#FF00FF]\"b\"[/color]"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Words, CppCases,
    ::testing::Values(
        ColorizeCase{
            "FoldsCase", "INT Int int", kUbb,
            "[color=#0000FF]INT[/color] [color=#0000FF]Int[/color] [color=#0000FF]int[/color]"},
        ColorizeCase{"MacroColour", "p = NULL;", kHtml,
                     "p&nbsp;=&nbsp;<font color=#FF0000>NULL</font>;"},
        ColorizeCase{"HashJoinsWord", "#include <x>", kHtml,
                     kKeyword + "#include</font>&nbsp;&lt;x&gt;"},
        ColorizeCase{"DotAndQuestionMarkJoinWords", "a.int int?x int_y 3int", kUbb,
                     "a.int int?x int_y 3int"},
        ColorizeCase{"PunctuationSplitsWords", "(int)-int", kUbb,
                     "([color=#0000FF]int[/color])-[color=#0000FF]int[/color]"},
        ColorizeCase{"HighBytesSplitWords", "\xB4\xFAint\xB4\xFA", kUbb,
                     "\xB4\xFA[color=#0000FF]int[/color]\xB4\xFA"},
        ColorizeCase{"AmpersandEscapedBracketsCopiedInHtml", "a&b[c]", kHtml, "a&amp;b[c]"},
        ColorizeCase{"BracketMadeInertInUbb", "a&b[c]", kUbb, "a&b[[b][/b]c]"}),
    CaseName);

// In code-page text the bytes of a double-byte character, paired from the start of the text,
// stay together: a second byte that is a letter, "_" or "\\" means nothing on its own. UTF-8
// text never pairs.
INSTANTIATE_TEST_SUITE_P(
    DoubleByteCharacters, CppCases,
    ::testing::Values(
        ColorizeCase{"SecondByteStartsNoWord", "\x81int", kUbb, "\x81int"},
        ColorizeCase{"SecondByteStartsNoWordInHtml", "\x81int", kHtml, "\x81int"},
        ColorizeCase{"Utf8NeverPairs", "\x81int", kUbbUtf8, "\x81[color=#0000FF]int[/color]"},
        ColorizeCase{"TwoFirstBytesPairWithEachOther", "\x81\x81int", kUbb,
                     "\x81\x81[color=#0000FF]int[/color]"},
        ColorizeCase{"PairedFromTheStart", "\xB4\xFA\x81int \xB4\x81int", kUbb,
                     "\xB4\xFA\x81int \xB4\x81[color=#0000FF]int[/color]"},
        ColorizeCase{"WordAfterTheCharacter", "\x81_int", kUbb, "\x81_[color=#0000FF]int[/color]"},
        ColorizeCase{"DigitIsNoSecondByte",
                     "\x81"
                     "3int",
                     kUbb,
                     "\x81"
                     "3int"},
        ColorizeCase{"SecondByteBackslashProtectsNoQuote", "\x81\\\"a\"", kUbb,
                     "\x81\\[color=#FF00FF]\"a\"[/color]"},
        ColorizeCase{"BackslashProtectsQuoteInUtf8", "\x81\\\"a\"", kUbbUtf8,
                     "\x81\\\"a[color=#FF00FF]\"[/color]"},
        ColorizeCase{"CharacterInsideWordsKeepsThemApart", "int\x81int", kUbb,
                     "[color=#0000FF]int[/color]\x81int"}),
    CaseName);

TEST(CppColorizer, ColonsSeparateTwoWords) {
  const SyntaxTables tables({"cout"}, {"std"}, {});
  EXPECT_EQ(ColorizeCpp("std::cout", ConversionSettings{}, kHtml, tables),
            "<font color=#FF0000>std</font>::<font color=#0000FF>cout</font>");
}

TEST(CppColorizer, NoDialectWritesNothingAtAll) {
  EXPECT_EQ(ColorizeCpp("int x; // c\r\n", ConversionSettings{}, {std::nullopt, true}, CppTables()),
            "");
}

TEST(CppColorizer, EmptyText) {
  EXPECT_EQ(ColorizeCpp("", ConversionSettings{}, kHtml, CppTables()), "");
  EXPECT_EQ(ColorizeCpp("", ConversionSettings{}, kHtmlLines, CppTables()),
            "<font color=#808080>1</font>&nbsp;&nbsp;");
}

TEST(CppColorizer, EmptyListsStillColourCommentsStringsAndNumbers) {
  EXPECT_EQ(ColorizeCpp("int \"s\" // c", ConversionSettings{}, kHtmlLines, SyntaxTables()),
            HtmlLine("1") + "int&nbsp;" + kString + "&quot;s&quot;</font>&nbsp;" + kComment +
                "//&nbsp;c</font>");
}

}  // namespace
}  // namespace tintra::testing
