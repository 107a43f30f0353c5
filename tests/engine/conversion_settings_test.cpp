#include <gtest/gtest.h>

#include "engine/conversion_settings.h"
#include "engine/word_bytes.h"

namespace tintra {
namespace {

TEST(FormatColor, WritesRedGreenBlueFromLowToHighBits) {
  const ConversionSettings defaults;
  EXPECT_EQ(FormatColor(defaults.m_clrKeyword), "#0000FF");
  EXPECT_EQ(FormatColor(defaults.m_clrMacro), "#FF0000");
  EXPECT_EQ(FormatColor(defaults.m_clrRegister), "#808000");
  EXPECT_EQ(FormatColor(defaults.m_clrQuotation), "#FF00FF");
  EXPECT_EQ(FormatColor(defaults.m_clrComment), "#008000");
  EXPECT_EQ(FormatColor(defaults.m_clrLineNum), "#808080");
  EXPECT_EQ(FormatColor(0x123456), "#563412");
  EXPECT_EQ(FormatColor(0x00ABCDEF), "#EFCDAB");
}

TEST(FormatColor, IgnoresTheTopByte) {
  EXPECT_EQ(FormatColor(0x7F123456), "#563412");
  EXPECT_EQ(FormatColor(-1), "#FFFFFF");
  EXPECT_EQ(FormatColor(static_cast<std::int32_t>(0x80000000u)), "#000000");
}

TEST(IsSwitchOn, OnlyExactlyOne) {
  EXPECT_TRUE(IsSwitchOn(1));
  EXPECT_FALSE(IsSwitchOn(0));
  EXPECT_FALSE(IsSwitchOn(2));
  EXPECT_FALSE(IsSwitchOn(-1));
}

TEST(IsWordChar, LettersDigitsAndFourMarks) {
  std::string words;
  for (int byte = 0; byte < 256; ++byte) {
    if (IsWordChar(static_cast<unsigned char>(byte))) words += static_cast<char>(byte);
  }
  EXPECT_EQ(words, "#.0123456789?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
}

}  // namespace
}  // namespace tintra
