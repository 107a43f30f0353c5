#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace tintra::platform {
namespace {

using namespace std::string_literals;

struct CodePageCase {
  std::string utf8;
  std::string gb;
};

TEST(CodePage, RoundTripsGb2312AndCharactersOutsideIt) {
  const CodePageCase cases[] = {
      {"", ""},
      {"plain ASCII\r\n\0tail"s, "plain ASCII\r\n\0tail"s},
      {"中文", "\xD6\xD0\xCE\xC4"},
      {"Tintra代码着色器", "Tintra\xB4\xFA\xC2\xEB\xD7\xC5\xC9\xAB\xC6\xF7"},
      {"€", "\xA2\xE3"},                         // GB18030 two-byte form outside GB2312
      {"\xF0\xA0\x80\x80", "\x95\x32\x82\x36"},  // U+20000, a four-byte form
  };
  for (const CodePageCase& c : cases) {
    EXPECT_EQ(Gb18030FromUtf8(c.utf8), c.gb) << c.utf8;
    EXPECT_EQ(Utf8FromGb18030(c.gb), c.utf8) << c.utf8;
  }
}

TEST(CodePage, InvalidInputGivesNothing) {
  EXPECT_EQ(Gb18030FromUtf8("ok \xFF"), std::nullopt);
  EXPECT_EQ(Gb18030FromUtf8("cut \xE4\xB8"), std::nullopt);
  EXPECT_EQ(Gb18030FromUtf8("\xC0\xAF"), std::nullopt) << "overlong form";
  EXPECT_EQ(Utf8FromGb18030("cut \xD6"), std::nullopt);
  EXPECT_EQ(Utf8FromGb18030("\xFF\xFF"), std::nullopt);
}

TEST(CodePage, LongTextConvertsWhole) {
  std::string utf8;
  std::string gb;
  for (int i = 0; i < 50000; ++i) {
    utf8 += "中a";
    gb +=
        "\xD6\xD0"
        "a";
  }
  EXPECT_EQ(Gb18030FromUtf8(utf8), gb);
  EXPECT_EQ(Utf8FromGb18030(gb), utf8);
}

}  // namespace
}  // namespace tintra::platform
