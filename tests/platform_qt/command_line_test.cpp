#include "platform/qt/command_line.h"

#include <gtest/gtest.h>

#include "tests/platform_qt/test_support.h"

namespace tintra::platform {
namespace {

struct SplitCase {
  const char* line;
  QStringList expected;
  friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << CaseLabel(c.line); }
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsLikeTheClassicRules) {
  EXPECT_EQ(SplitCommandLine(QString::fromUtf8(GetParam().line)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"   \t ", {}}, SplitCase{"firefox", {"firefox"}},
                      SplitCase{"  firefox   http://a.b/  ", {"firefox", "http://a.b/"}},
                      // Quotes group blanks and vanish; a group may sit inside a word.
                      SplitCase{R"("C:\Program Files\IE\iexplore.exe" -nohome)",
                                {R"(C:\Program Files\IE\iexplore.exe)", "-nohome"}},
                      SplitCase{R"(a"b c"d e)", {"ab cd", "e"}},
                      SplitCase{R"(prog "" x)", {"prog", "", "x"}},
                      // Backslashes are literal unless they stand before a quote.
                      SplitCase{R"(a\\b c\)", {R"(a\\b)", R"(c\)"}},
                      SplitCase{R"(a\"b)", {R"(a"b)"}}, SplitCase{R"("a\\" b)", {R"(a\)", "b"}},
                      SplitCase{R"("a\\\"b" c)", {R"(a\"b)", "c"}},
                      SplitCase{R"("say ""hi""" x)", {R"(say "hi")", "x"}},
                      // An unclosed group runs to the end.
                      SplitCase{R"(prog "open end)", {"prog", "open end"}},
                      SplitCase{"浏览器 \"网页 一\"", {"浏览器", "网页 一"}}));

TEST(QuoteArgumentTest, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(QuoteArgument("plain"), "plain");
  EXPECT_EQ(QuoteArgument(R"(C:\dir\)"), R"(C:\dir\)");
  EXPECT_EQ(QuoteArgument(""), R"("")");
  EXPECT_EQ(QuoteArgument("two words"), R"("two words")");
  EXPECT_EQ(QuoteArgument(R"(end\ slash\)"), R"("end\ slash\\")");
  EXPECT_EQ(QuoteArgument(R"(say "hi")"), R"("say \"hi\"")");
}

TEST(QuoteArgumentTest, SplittingAQuotedArgumentGivesItBack) {
  const QStringList arguments{"", "a b", R"(x\)", R"(\"q\")", R"(tab	here\\)", "%1", "普通"};
  QStringList quoted;
  for (const QString& argument : arguments) quoted << QuoteArgument(argument);
  EXPECT_EQ(SplitCommandLine(quoted.join(' ')), arguments);
}

}  // namespace
}  // namespace tintra::platform
