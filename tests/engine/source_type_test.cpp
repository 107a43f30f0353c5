#include <gtest/gtest.h>

#include <string>

#include "engine/source_type.h"

namespace tintra {
namespace {

TEST(ExtensionOf, TextAfterTheLastDotAsTyped) {
  EXPECT_EQ(ExtensionOf("D:\\src\\a.cpp"), "cpp");
  EXPECT_EQ(ExtensionOf("/home/u/x.tar.ASM"), "ASM");
  EXPECT_EQ(ExtensionOf("a."), "");
  EXPECT_EQ(ExtensionOf("/dir.d/noext"), "d/noext");
  EXPECT_EQ(ExtensionOf("noext"), "noext");
  EXPECT_EQ(ExtensionOf(""), "");
}

TEST(KindOfType, ComparesIgnoringAsciiCase) {
  EXPECT_EQ(KindOfType("c"), SourceKind::Cpp);
  EXPECT_EQ(KindOfType("C"), SourceKind::Cpp);
  EXPECT_EQ(KindOfType("cpp"), SourceKind::Cpp);
  EXPECT_EQ(KindOfType("CpP"), SourceKind::Cpp);
  EXPECT_EQ(KindOfType("asm"), SourceKind::Asm);
  EXPECT_EQ(KindOfType("ASM"), SourceKind::Asm);
  for (const char* other : {"", "h", "cc", "cxx", "cpp ", " asm", "as", "asmx", "c++"}) {
    EXPECT_EQ(KindOfType(other), SourceKind::Unsupported) << other;
  }
}

TEST(TextBeforeNul, CutsAtTheFirstNul) {
  EXPECT_EQ(TextBeforeNul(std::string("ab\0cd\0e", 7)), "ab");
  EXPECT_EQ(TextBeforeNul(std::string("\0x", 2)), "");
  EXPECT_EQ(TextBeforeNul("whole"), "whole");
  EXPECT_EQ(TextBeforeNul(""), "");
}

}  // namespace
}  // namespace tintra
