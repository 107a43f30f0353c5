#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

#include "tests/platform/temp_folder.h"

namespace tintra::platform {
namespace {

using namespace std::string_literals;

TEST(IniFileRead, NamesMatchWithoutAsciiCaseAndBlanksAroundAreIgnored) {
  IniFile file("[colors]\n  keyword  =  0000ff  \n\tMacro\t=\tFF\t\n[Misc]\nTAB_SPACE=8\n");
  EXPECT_EQ(file.Find("COLORS", "KEYWORD"), "0000ff");
  EXPECT_EQ(file.Find("Colors", "macro"), "FF");
  EXPECT_EQ(file.Find("MISC", "tab_space"), "8");
  EXPECT_EQ(file.Find("[MISC]", "TAB_SPACE"), std::nullopt);
}

TEST(IniFileRead, MissingSectionOrKeyGivesTheFallback) {
  IniFile file("[COLORS]\nKeyword=1\nEmpty=\n[MISC]\n");
  EXPECT_EQ(file.GetString("COLORS", "Macro", "dflt"), "dflt");
  EXPECT_EQ(file.GetString("NONE", "Keyword", "dflt"), "dflt");
  // A key that is present but empty is not missing.
  EXPECT_EQ(file.GetString("COLORS", "Empty", "dflt"), "");
  EXPECT_EQ(file.GetString("MISC", "Keyword", "dflt"), "dflt") << "keys belong to their section";
  EXPECT_EQ(IniFile().GetString("COLORS", "Keyword", "x"), "x");
}

TEST(IniFileRead, KeysAboveTheFirstSectionAndCommentsAreNotEntries) {
  IniFile file("Keyword=1\n[COLORS]\n;Macro=2\n  ; Register=3\nComment\n[broken\nLineNum=4\n");
  EXPECT_EQ(file.Find("COLORS", "Keyword"), std::nullopt);
  EXPECT_EQ(file.Find("COLORS", ";Macro"), std::nullopt);
  EXPECT_EQ(file.Find("COLORS", "Macro"), std::nullopt);
  EXPECT_EQ(file.Find("COLORS", "Comment"), std::nullopt);
  // "[broken" has no closing bracket, so it is a line of garbage inside COLORS.
  EXPECT_EQ(file.Find("COLORS", "LineNum"), "4");
}

TEST(IniFileRead, FirstDuplicateSectionAndKeyWin) {
  IniFile file("[A]\nk=first\nk=second\n[a]\nk=third\nonly=later\n");
  EXPECT_EQ(file.Find("A", "K"), "first");
  EXPECT_EQ(file.Find("A", "only"), std::nullopt);
}

TEST(IniFileRead, CrLfLineEndsAreNotPartOfValues) {
  IniFile file("[COLORS]\r\nKeyword=00FF00\r\nMacro=1 \r\n");
  EXPECT_EQ(file.Find("COLORS", "Keyword"), "00FF00");
  EXPECT_EQ(file.Find("COLORS", "Macro"), "1");
}

struct IntCase {
  std::string value;
  std::int32_t expected;
};

TEST(IniFileRead, GetIntReadsLeadingDecimalDigits) {
  const IntCase cases[] = {
      {"42", 42},
      {"  -7x", -7},
      {"+5", 5},
      {"007", 7},
      {"abc", 0},
      {"-", 0},
      {"- 5", 0},
      {"0x10", 0},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"99999999999999999999999", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-99999999999999999999999", INT32_MIN},
  };
  for (const IntCase& c : cases) {
    IniFile file("[MISC]\nN=" + c.value + "\n");
    EXPECT_EQ(file.GetInt("MISC", "N", 123), c.expected) << '"' << c.value << '"';
  }
  EXPECT_EQ(IniFile("[MISC]\nN=\n").GetInt("MISC", "N", 123), 123);
  EXPECT_EQ(IniFile("[MISC]\n").GetInt("MISC", "N", 123), 123);
}

// A file a user has edited by hand: everything but the written values must survive.
const std::string kHandEdited =
    "; Tintra settings, edited by hand\n"
    "\n"
    "[Other]\n"
    "Keyword=keep me\n"
    "\n"
    "[colors]\n"
    "   Keyword   =  0000ff   \n"
    "this line has no equals sign\n"
    "Macro=00FF00\n"
    "\n"
    "; about MISC\n"
    "[MISC]\n"
    "TAB_SPACE = 8\n";

TEST(IniFileWrite, ReplacesTheValueWhereItStandsAndKeepsEveryOtherByte) {
  IniFile file(kHandEdited);
  file.SetString("COLORS", "KEYWORD", "FF0000");
  file.SetString("misc", "tab_space", "4");
  std::string expected = kHandEdited;
  expected.replace(expected.find("0000ff"), 6, "FF0000");
  expected.replace(expected.find("= 8"), 3, "= 4");
  EXPECT_EQ(file.Text(), expected);
}

TEST(IniFileWrite, WritingTheSameValueChangesNothing) {
  IniFile file(kHandEdited);
  file.SetString("COLORS", "Macro", "00FF00");
  EXPECT_EQ(file.Text(), kHandEdited);
}

TEST(IniFileWrite, MissingKeyGoesAfterTheLastKeyOfItsSection) {
  IniFile file(kHandEdited);
  file.SetString("COLORS", "Register", "008080");
  std::string expected = kHandEdited;
  expected.insert(expected.find("Macro=00FF00\n") + 13, "Register=008080\n");
  EXPECT_EQ(file.Text(), expected);
}

TEST(IniFileWrite, MissingKeyInASectionWithoutKeysGoesUnderItsHeader) {
  IniFile file("[COLORS]\n\n; nothing here yet\n[MISC]\nA=1\n");
  file.SetString("colors", "Keyword", "1");
  EXPECT_EQ(file.Text(), "[COLORS]\nKeyword=1\n\n; nothing here yet\n[MISC]\nA=1\n");
}

TEST(IniFileWrite, MissingSectionIsAppendedAtTheEnd) {
  IniFile file("[COLORS]\nKeyword=1");
  file.SetString("MISC", "TAB_SPACE", "4");
  EXPECT_EQ(file.Text(), "[COLORS]\nKeyword=1\n[MISC]\nTAB_SPACE=4\n");

  IniFile unterminated("[COLORS]\nKeyword=1");
  unterminated.SetString("COLORS", "Macro", "2");
  EXPECT_EQ(unterminated.Text(), "[COLORS]\nKeyword=1\nMacro=2");
}

TEST(IniFileWrite, CrLfFileStaysCrLf) {
  IniFile file("[COLORS]\r\nKeyword=1\r\n\r\n");
  file.SetString("COLORS", "Keyword", "2");
  file.SetString("COLORS", "Macro", "3");
  file.SetString("MISC", "TAB_SPACE", "4");
  EXPECT_EQ(file.Text(), "[COLORS]\r\nKeyword=2\r\nMacro=3\r\n\r\n[MISC]\r\nTAB_SPACE=4\r\n");
}

TEST(IniFileWrite, FirstDuplicateIsTheOneWritten) {
  IniFile file("[A]\nk=1\nk=2\n[A]\nk=3\n");
  file.SetString("a", "K", "9");
  file.SetString("A", "new", "x");
  EXPECT_EQ(file.Text(), "[A]\nk=9\nk=2\nnew=x\n[A]\nk=3\n");
}

TEST(IniFileWrite, LineBreaksInAValueCannotAddLines) {
  IniFile file;
  file.SetString("S", "k", "one\r\n[Injected]\nx=1");
  EXPECT_EQ(file.Text(), "[S]\nk=one\n");
}

TEST(IniFileGarbage, NulBytesAndBinaryLinesAreKept) {
  const std::string text = "\x01\xff\xfe garbage\n[COLORS]\nKey\0word=5\nMacro=1\0tail\n=\n\0\n"s;
  IniFile file(text);
  EXPECT_EQ(file.Find("COLORS", "Key\0word"s), "5");
  EXPECT_EQ(file.Find("COLORS", "Macro"), "1\0tail"s);
  file.SetString("COLORS", "Macro", "2");
  file.SetString("COLORS", "Register", "3");
  EXPECT_EQ(file.Text(),
            "\x01\xff\xfe garbage\n[COLORS]\nKey\0word=5\nMacro=2\n=\nRegister=3\n\0\n"s);
}

TEST(IniFileGarbage, HugeValuesAndLinesRoundTrip) {
  std::string huge(1 << 20, 'A');
  IniFile file("[S]\nbig=" + huge + "\n" + std::string(1 << 16, '[') + "\n");
  EXPECT_EQ(file.Find("S", "big"), huge);
  file.SetString("S", "big", "small");
  EXPECT_EQ(file.Find("S", "big"), "small");
  EXPECT_EQ(file.GetInt("S", "big", 7), 0);
  file.SetString("S", "big", huge + huge);
  EXPECT_EQ(file.Find("S", "big")->size(), huge.size() * 2);
}

TEST(IniFileDisk, MissingFileLoadsEmptyAndSaveCreatesIt) {
  testing::TempFolder folder;
  IniFile file("stale");
  ASSERT_EQ(IniFile::Load(folder / "Tintra.ini", file), std::nullopt);
  EXPECT_EQ(file.Text(), "");
  file.SetString("COLORS", "Keyword", "FF0000");
  ASSERT_EQ(file.Save(folder / "Tintra.ini"), std::nullopt);
  EXPECT_EQ(testing::ReadBytes(folder / "Tintra.ini"), "[COLORS]\nKeyword=FF0000\n");

  IniFile again;
  ASSERT_EQ(IniFile::Load(folder / "Tintra.ini", again), std::nullopt);
  EXPECT_EQ(again.Find("colors", "keyword"), "FF0000");
}

TEST(IniFileDisk, UnreadableFileIsAnError) {
  testing::TempFolder folder;
  IniFile file;
  auto error = IniFile::Load(folder.Path(), file);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, EISDIR);
}

}  // namespace
}  // namespace tintra::platform
