// Tab widths and line-number indents from a hand-edited settings file: any 32-bit value converts,
// and a value past the limit writes as many units as the limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/colorizer.h"

namespace tintra {
namespace {

std::size_t Occurrences(const std::string& text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

TEST(UnitsOfCount, NothingBelowOneAndAtMostTheLimit) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::pair<std::int32_t, std::int32_t> cases[] = {{kMin, 0},
                                                         {-1, 0},
                                                         {0, 0},
                                                         {1, 1},
                                                         {16, 16},
                                                         {40, 40},
                                                         {kMaxCountUnits, kMaxCountUnits},
                                                         {kMaxCountUnits + 1, kMaxCountUnits},
                                                         {2000000000, kMaxCountUnits},
                                                         {kMax, kMaxCountUnits}};
  for (const auto& [count, units] : cases) EXPECT_EQ(UnitsOfCount(count), units) << count;
}

TEST(UnitsOfCount, OnlyTheTwoCountsAreBounded) {
  ConversionSettings settings;
  settings.m_nTabToSpace = 7;
  settings.m_clrKeyword = -1;
  settings.m_nTabSpace = 2000000000;
  settings.m_nLineNumIndent = -5;
  ConversionSettings expected = settings;
  expected.m_nTabSpace = kMaxCountUnits;
  expected.m_nLineNumIndent = 0;
  EXPECT_EQ(WithBoundedCounts(settings), expected);
}

// Each row: the counts, and how many units a tab and an indent then write.
struct CountCase {
  std::int32_t tab_space;
  std::int32_t indent;
  std::size_t tab_units;
  std::size_t indent_units;
};

class HugeCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(HugeCounts, WriteAtMostTheLimitInBothColorizersAndDialects) {
  const CountCase& c = GetParam();
  ConversionSettings settings;
  settings.m_nTabSpace = c.tab_space;
  settings.m_nLineNumIndent = c.indent;
  settings.m_nSpaceToNbsp = 0;  // so that every "&nbsp;" comes from the tab or the indent
  const SyntaxTables no_words;
  for (auto colorize : {&ColorizeCpp, &ColorizeAsm}) {
    const std::string html = colorize("\t", settings, {MarkupDialect::HTML, true}, no_words);
    EXPECT_EQ(Occurrences(html, "&nbsp;"), c.tab_units + c.indent_units);
    const std::string ubb = colorize("\t", settings, {MarkupDialect::UBB, true}, no_words);
    EXPECT_EQ(ubb, "[color=#808080]1[/color]" + std::string(c.indent_units + c.tab_units, ' '));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, HugeCounts,
    ::testing::Values(CountCase{4, 2, 4, 2}, CountCase{0, 0, 0, 0}, CountCase{-7, -1, 0, 0},
                      CountCase{kMaxCountUnits, kMaxCountUnits, 1000, 1000},
                      CountCase{2000000000, 2000000000, 1000, 1000},
                      CountCase{std::numeric_limits<std::int32_t>::max(), 3, 1000, 3}));

}  // namespace
}  // namespace tintra
