#include <gtest/gtest.h>

#include "engine/colorizer.h"
#include "tests/engine/colorize_case.h"

namespace tintra::testing {
namespace {

const SyntaxTables& AsmTables() {
  static const SyntaxTables tables({"mov", "loop"}, {".model"}, {"eax", "al"});
  return tables;
}

const std::string kComment = "<font color=#008000>";
const std::string kString = "<font color=#FF00FF>";
const std::string kMov = "<font color=#0000FF>mov</font>";

class AsmCases : public ::testing::TestWithParam<ColorizeCase> {};

TEST_P(AsmCases, WritesExactMarkup) {
  const ColorizeCase& c = GetParam();
  EXPECT_EQ(ColorizeAsm(c.source, ConversionSettings{}, c.options, AsmTables()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Instructions, AsmCases,
    ::testing::Values(
        ColorizeCase{"MoveWithCommentHtml", "mov eax, 1 ; set", kHtml,
                     kMov + "&nbsp;<font color=#808000>eax</font>,&nbsp;1&nbsp;" + kComment +
                         ";&nbsp;set</font>"},
        ColorizeCase{"MoveWithCommentUbb", "mov eax, 1 ; set", kUbb,
                     "[color=#0000FF]mov[/color] [color=#808000]eax[/color], 1 [color=#008000]; "
                     "set[/color]"},
        ColorizeCase{"UpperCaseKeepsItsLetters", "MOV EAX, 1", kHtml,
                     "<font color=#0000FF>MOV</font>&nbsp;<font color=#808000>EAX</font>,&nbsp;1"},
        ColorizeCase{"NumbersAreWordsLeftUncoloured", "0FFh 1234 0x1F 1.5", kUbb,
                     "0FFh 1234 0x1F 1.5"},
        ColorizeCase{"DotJoinsDirective", ".model x.mov", kHtml,
                     "<font color=#FF0000>.model</font>&nbsp;x.mov"},
        ColorizeCase{"AtSignsAndDollarAreCopied", "@@loop: $", kUbb,
                     "@@[color=#0000FF]loop[/color]: $"},
        ColorizeCase{"AmpersandEscapedInHtml", "a&b", kHtml, "a&amp;b"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Comments, AsmCases,
    ::testing::Values(
        ColorizeCase{"ReaderEscapesInHtmlComment", "; a&b[i]", kHtml,
                     kComment + ";&nbsp;a&amp;b[i]</font>"},
        ColorizeCase{"ReaderEscapesInUbbComment", "; a&b[i]", kUbb,
                     "[color=#008000]; a&b[[b][/b]i][/color]"},
        ColorizeCase{"SemicolonAlone", ";", kHtml, kComment + ";</font>"},
        ColorizeCase{"SemicolonInsideSingleQuotes", "mov al, ';'", kHtml,
                     kMov + "&nbsp;<font color=#808000>al</font>,&nbsp;'" + kComment + ";'</font>"},
        ColorizeCase{"EndsAtBreakWithNumbersHtml", "; x\r\nnop", kHtmlLines,
                     HtmlLine("1") + kComment + ";&nbsp;x</font><br>" + HtmlLine("2") + "nop"},
        ColorizeCase{"EndsAtBreakHtml", "; x\r\nnop", kHtml, kComment + ";&nbsp;x</font><br>\nnop"},
        ColorizeCase{"EndsAtBreakWithNumbersUbb", "; x\r\nnop", kUbbLines,
                     UbbLine("1") + "[color=#008000]; x[/color]\r\n" + UbbLine("2") + "nop"},
        ColorizeCase{"SemicolonRightBeforeBreak", ";\r\nmov", kHtml,
                     kComment + ";</font><br>\n" + kMov},
        ColorizeCase{"QuoteAndSemicolonInsideMeanNothing", "; \"a;\r\nmov", kHtml,
                     kComment + ";&nbsp;\"a;</font><br>\n" + kMov},
        ColorizeCase{"RewritesInsideHtml", ";<\t>", kHtml,
                     kComment + ";&lt;&nbsp;&nbsp;&nbsp;&nbsp;&gt;</font>"},
        ColorizeCase{"RewritesOnlyTabsInUbb", ";< >\t", kUbb, "[color=#008000];< >    [/color]"},
        ColorizeCase{"LfOnlyRunsToEnd", "; a\nmov\n", kHtmlLines,
                     HtmlLine("1") + kComment + ";&nbsp;a\nmov\n</font>"},
        ColorizeCase{"NoWordsInside", "; mov eax", kUbb, "[color=#008000]; mov eax[/color]"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Strings, AsmCases,
    ::testing::Values(
        ColorizeCase{"SemicolonInsideString", "db \"a;b<c\", 0", kHtml,
                     "db&nbsp;" + kString + "&quot;a;b&lt;c&quot;</font>,&nbsp;0"},
        ColorizeCase{"EmptyString", "\"\"", kHtml, kString + "&quot;&quot;</font>"},
        ColorizeCase{"Unterminated", "db \"ab", kHtml, "db&nbsp;" + kString + "&quot;ab</font>"},
        ColorizeCase{"QuoteAsLastByteHtml", "db \"", kHtml, "db&nbsp;" + kString + "&quot;</font>"},
        ColorizeCase{"QuoteAsLastByteUbb", "db \"", kUbb, "db [color=#FF00FF]\"[/color]"},
        ColorizeCase{"EscapedQuoteCopiedThenNextOpens", "\\\" \"s\"", kHtml,
                     "\\\"&nbsp;" + kString + "&quot;s&quot;</font>"},
        ColorizeCase{"BackslashDoesNotProtectInside", "\"a\\\"b\" mov", kHtml,
                     kString + "&quot;a\\&quot;</font>b" + kString + "&quot;&nbsp;mov</font>"},
        ColorizeCase{"AcrossBreakWithNumbers", "\"a\r\nb\"", kHtmlLines,
                     HtmlLine("1") + kString + "&quot;a<br>" + HtmlLine("2") + "b&quot;</font>"},
        ColorizeCase{"AcrossBreakUbb", "\"a\r\nb\"", kUbb, "[color=#FF00FF]\"a\r\nb\"[/color]"},
        ColorizeCase{"NoWordsInside", "\"mov\"", kUbb, "[color=#FF00FF]\"mov\"[/color]"}),
    CaseName);

TEST(AsmColorizer, NoDialectWritesNothingAtAll) {
  EXPECT_EQ(ColorizeAsm("mov eax, 1\r\n", ConversionSettings{}, {std::nullopt, true}, AsmTables()),
            "");
}

TEST(AsmColorizer, EmptyListsStillColourCommentsStringsAndNumbers) {
  EXPECT_EQ(ColorizeAsm("mov \"s\" ; c", ConversionSettings{}, kUbbLines, SyntaxTables()),
            UbbLine("1") + "mov [color=#FF00FF]\"s\"[/color] [color=#008000]; c[/color]");
}

}  // namespace
}  // namespace tintra::testing
