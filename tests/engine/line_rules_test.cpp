// The rules both colorizers share: byte rewriting, line numbers, line breaks. Every case runs
// through both, since each must give the same bytes for text without comments or strings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/colorizer.h"
#include "tests/engine/colorize_case.h"

namespace tintra::testing {
namespace {

using Colorizer = std::function<std::string(std::string_view, const ConversionSettings&,
                                            const ColorizeOptions&, const SyntaxTables&)>;

struct RuleCase {
  const char* name;
  std::string source;
  ConversionSettings settings;
  ColorizeOptions options;
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const RuleCase& c) {
  return out << c.name;
}

ConversionSettings With(std::function<void(ConversionSettings&)> change) {
  ConversionSettings settings;
  change(settings);
  return settings;
}

const SyntaxTables& Tables() {
  static const SyntaxTables tables({"int"}, {}, {"eax"});
  return tables;
}

class SharedRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SharedRules, CppAndAsmAgree) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(ColorizeCpp(c.source, c.settings, c.options, Tables()), c.expected) << "C/C++";
  EXPECT_EQ(ColorizeAsm(c.source, c.settings, c.options, Tables()), c.expected) << "assembly";
}

std::string RuleName(const ::testing::TestParamInfo<RuleCase>& info) {
  return info.param.name;
}

const ConversionSettings kDefaults;

INSTANTIATE_TEST_SUITE_P(
    Rewriting, SharedRules,
    ::testing::Values(
        RuleCase{"HtmlDefaults", "a<b>c d\te", kDefaults, kHtml,
                 "a&lt;b&gt;c&nbsp;d&nbsp;&nbsp;&nbsp;&nbsp;e"},
        RuleCase{"UbbDefaults", "a<b>c d\te", kDefaults, kUbb, "a<b>c d    e"},
        RuleCase{"SpacesKeptWhenSwitchOff", "a b", With([](auto& s) { s.m_nSpaceToNbsp = 0; }),
                 kHtml, "a b"},
        RuleCase{"SwitchOnOnlyAtExactlyOne", "a b\tc", With([](auto& s) {
                   s.m_nSpaceToNbsp = 2;
                   s.m_nTabToSpace = 2;
                 }),
                 kHtml, "a b\tc"},
        RuleCase{"TabsVanishWithZeroSpaces", "a\tb", With([](auto& s) { s.m_nTabSpace = 0; }),
                 kHtml, "ab"},
        RuleCase{"TabsVanishWithNegativeSpaces", "a\tb", With([](auto& s) { s.m_nTabSpace = -3; }),
                 kUbb, "ab"},
        RuleCase{"TabIsAlwaysTheSameWidth", "\tab\t", With([](auto& s) { s.m_nTabSpace = 2; }),
                 kUbb, "  ab  "},
        RuleCase{"TabSwitchOffInUbb", "a\tb", With([](auto& s) { s.m_nTabToSpace = 0; }), kUbb,
                 "a\tb"},
        RuleCase{"NeverRewritten", "[]'\\\x01\xA1\xFF", kDefaults, kHtml, "[]'\\\x01\xA1\xFF"},
        RuleCase{"WordColoursFollowSettings", "int eax", With([](auto& s) {
                   s.m_clrKeyword = 0x123456;
                   s.m_clrRegister = 0x7F000001;
                 }),
                 kHtml, "<font color=#563412>int</font>&nbsp;<font color=#010000>eax</font>"}),
    RuleName);

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, SharedRules,
    ::testing::Values(
        RuleCase{"HtmlBr", "a\r\nb", kDefaults, kHtml, "a<br>\nb"},
        RuleCase{"HtmlBrNumbers", "a\r\nb", kDefaults, kHtmlLines,
                 HtmlLine("1") + "a<br>" + HtmlLine("2") + "b"},
        RuleCase{"HtmlNoBr", "a\r\nb", With([](auto& s) { s.m_nCrlfToBr = 0; }), kHtml, "a\r\n\nb"},
        RuleCase{"HtmlNoBrNumbers", "a\r\nb", With([](auto& s) { s.m_nCrlfToBr = 0; }), kHtmlLines,
                 HtmlLine("1") + "a\r\n" + HtmlLine("2") + "b"},
        RuleCase{"Ubb", "a\r\nb", kDefaults, kUbb, "a\r\nb"},
        RuleCase{"UbbIgnoresBrSwitch", "a\r\nb", With([](auto& s) { s.m_nCrlfToBr = 0; }),
                 kUbbLines, UbbLine("1") + "a\r\n" + UbbLine("2") + "b"},
        RuleCase{"LoneCrAndLfAreBytes", "a\rb\nc", kDefaults, kHtmlLines,
                 HtmlLine("1") + "a\rb\nc"},
        RuleCase{"CrCrLf", "a\r\r\nb", kDefaults, kHtml, "a\r<br>\nb"},
        RuleCase{"LfCrLfCr", "\n\r\n\r", kDefaults, kUbbLines,
                 UbbLine("1") + "\n\r\n" + UbbLine("2") + "\r"},
        RuleCase{"EndsWithBreak", "a\r\n", kDefaults, kHtmlLines,
                 HtmlLine("1") + "a<br>" + HtmlLine("2")},
        RuleCase{"OnlyBreaks", "\r\n\r\n", kDefaults, kUbb, "\r\n\r\n"}),
    RuleName);

// What a browser or a forum would read as markup: "&" starts an entity in HTML, "[" a tag on a
// bulletin board. A "[" that is the second byte of a GBK character belongs to that character.
INSTANTIATE_TEST_SUITE_P(
    ReaderEscapes, SharedRules,
    ::testing::Values(
        RuleCase{"AmpersandInHtml", "&copy &amp&", kDefaults, kHtml,
                 "&amp;copy&nbsp;&amp;amp&amp;"},
        RuleCase{"AmpersandKeptInUbb", "a&b", kDefaults, kUbb, "a&b"},
        RuleCase{"BracketKeptInHtml", "[b]", kDefaults, kHtml, "[b]"},
        RuleCase{"BracketsInUbb", "[[b]x]", kDefaults, kUbb, "[[b][/b][[b][/b]b]x]"},
        RuleCase{"GbkCharacterEndingInBracket", "\x81[", kDefaults, kUbb, "\x81["},
        RuleCase{"GbkPairsFromTheStart", "\x81\x81[", kDefaults, kUbb, "\x81\x81[[b][/b]"},
        RuleCase{"GbkAfterAsciiAndAPair", "a\xB4\xFA\x81[", kDefaults, kUbb, "a\xB4\xFA\x81["},
        RuleCase{"GbkPairWithAsciiSecondByte", "\x81@\x81[", kDefaults, kUbb, "\x81@\x81["},
        RuleCase{"NoPairBefore7F", "\x81\x7F[", kDefaults, kUbb, "\x81\x7F[[b][/b]"},
        RuleCase{"GbkInsideTabRun", "\x81[\t[", kDefaults, kUbb, "\x81[    [[b][/b]"},
        RuleCase{"Utf8NeverPairs", "\xE4[", kDefaults, kUbbUtf8, "\xE4[[b][/b]"},
        RuleCase{"LongTabAfterLeadByte", "\x81\t", With([](auto& s) { s.m_nTabSpace = 9; }), kUbb,
                 "\x81         "}),
    RuleName);

INSTANTIATE_TEST_SUITE_P(
    LineNumbers, SharedRules,
    ::testing::Values(
        RuleCase{"EmptyTextHtml", "", kDefaults, kHtmlLines,
                 "<font color=#808080>1</font>&nbsp;&nbsp;"},
        RuleCase{"EmptyTextUbb", "", kDefaults, kUbbLines, "[color=#808080]1[/color]  "},
        RuleCase{"EmptyTextNoNumbers", "", kDefaults, kHtml, ""},
        RuleCase{"NoIndent", "x", With([](auto& s) { s.m_nLineNumIndent = 0; }), kHtmlLines,
                 "<font color=#808080>1</font>x"},
        RuleCase{"NegativeIndent", "x", With([](auto& s) { s.m_nLineNumIndent = -1; }), kUbbLines,
                 "[color=#808080]1[/color]x"},
        RuleCase{"IndentIsEntitiesEvenWithSpacesKept", "x", With([](auto& s) {
                   s.m_nSpaceToNbsp = 0;
                   s.m_nLineNumIndent = 3;
                   s.m_clrLineNum = 0xABCDEF;
                 }),
                 kHtmlLines, "<font color=#EFCDAB>1</font>&nbsp;&nbsp;&nbsp;x"},
        RuleCase{"LfOnlyTextIsOneLine", "a\nb\n", kDefaults, kHtmlLines, HtmlLine("1") + "a\nb\n"},
        RuleCase{"NineLinesNoPadding", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9", kDefaults,
                 kUbbLines,
                 UbbLine("1") + "1\r\n" + UbbLine("2") + "2\r\n" + UbbLine("3") + "3\r\n" +
                     UbbLine("4") + "4\r\n" + UbbLine("5") + "5\r\n" + UbbLine("6") + "6\r\n" +
                     UbbLine("7") + "7\r\n" + UbbLine("8") + "8\r\n" + UbbLine("9") + "9"},
        RuleCase{"TenLinesPadded", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n", kDefaults, kUbbLines,
                 UbbLine("01") + "\r\n" + UbbLine("02") + "\r\n" + UbbLine("03") + "\r\n" +
                     UbbLine("04") + "\r\n" + UbbLine("05") + "\r\n" + UbbLine("06") + "\r\n" +
                     UbbLine("07") + "\r\n" + UbbLine("08") + "\r\n" + UbbLine("09") + "\r\n" +
                     UbbLine("10")}),
    RuleName);

TEST(SharedRulesLong, HundredLinesAreThreeDigitsWide) {
  std::string source;
  for (int line = 1; line < 100; ++line) source += "x\r\n";
  source += "int";
  for (const auto& colorize : {Colorizer(ColorizeCpp), Colorizer(ColorizeAsm)}) {
    const std::string markup = colorize(source, kDefaults, kHtmlLines, Tables());
    EXPECT_EQ(markup.substr(0, HtmlLine("001").size()), HtmlLine("001"));
    EXPECT_NE(markup.find("<br>" + HtmlLine("007") + "x<br>" + HtmlLine("008")), std::string::npos);
    EXPECT_NE(markup.find("<br>" + HtmlLine("099") + "x<br>" + HtmlLine("100")), std::string::npos);
    const std::string tail = HtmlLine("100") + "<font color=#0000FF>int</font>";
    ASSERT_GE(markup.size(), tail.size());
    EXPECT_EQ(markup.substr(markup.size() - tail.size()), tail);
  }
}

TEST(SharedRulesLong, ThousandLinesAreFourDigitsWide) {
  std::string source;
  for (int line = 1; line < 1000; ++line) source += "\r\n";
  const std::string markup = ColorizeAsm(source, kDefaults, kUbbLines, Tables());
  EXPECT_EQ(markup.substr(0, UbbLine("0001").size()), UbbLine("0001"));
  EXPECT_NE(markup.find("\r\n" + UbbLine("0099") + "\r\n" + UbbLine("0100") + "\r"),
            std::string::npos);
  const std::string tail = "\r\n" + UbbLine("0999") + "\r\n" + UbbLine("1000");
  ASSERT_GE(markup.size(), tail.size());
  EXPECT_EQ(markup.substr(markup.size() - tail.size()), tail);
}

}  // namespace
}  // namespace tintra::testing
