#include "app/settings_store.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "tests/platform/temp_folder.h"

namespace tintra {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

const char kDefaultFile[] =
    "[COLORS]\n"
    "Keyword=FF0000\n"
    "Macro=0000FF\n"
    "Register=008080\n"
    "Quotation=FF00FF\n"
    "Comment=008000\n"
    "LineNum=808080\n"
    "[MISC]\n"
    "Change_Tab_To_Space=1\n"
    "Change_Space_To_Nbsp=1\n"
    "Change_CRLF_To_Br=1\n"
    "TAB_SPACE=4\n"
    "LINE_NUM_INDENT=2\n";

TEST(SettingsPath, SeparatorIsAppendedEvenAtTheRoot) {
  EXPECT_EQ(SettingsPathIn("/"), "//Tintra.ini");
  EXPECT_EQ(SettingsPathIn("/home/user"), "/home/user/Tintra.ini");
}

TEST(SettingsStore, NoFileGivesDefaultsAndSavingWritesTheThirteenLines) {
  TempFolder folder;
  const std::string path = SettingsPathIn(folder.Path());
  ConversionSettings settings = LoadSettings(path);
  EXPECT_EQ(settings, ConversionSettings{});
  EXPECT_EQ(FormatColor(settings.m_clrKeyword), "#0000FF");
  EXPECT_EQ(FormatColor(settings.m_clrMacro), "#FF0000");
  EXPECT_EQ(FormatColor(settings.m_clrRegister), "#808000");
  ASSERT_EQ(SaveSettings(path, settings), std::nullopt);
  EXPECT_EQ(ReadBytes(path), kDefaultFile);
  // Saving again over its own output changes nothing.
  ASSERT_EQ(SaveSettings(path, LoadSettings(path)), std::nullopt);
  EXPECT_EQ(ReadBytes(path), kDefaultFile);
}

struct ColorCase {
  const char* text;
  std::int32_t held;
};

TEST(SettingsStore, ColoursReadAsTheirFirstSixCharactersInHex) {
  const ColorCase cases[] = {
      {"0000ff", 0xFF},
      {"FFFFFFF", 0xFFFFFF},
      {"", 0},
      {"12XY34", 0x12},
      {"0x1F", 0x1F},
      {"-10", -0x10},
      {"+20", 0x20},
      {"XYZ", 0},
      {"FF12345678", 0xFF1234},
      {"  00FF", 0xFF},
      {"0X00ABCDEF", 0xAB},
  };
  TempFolder folder;
  for (const ColorCase& c : cases) {
    const std::string path = folder.Write("Tintra.ini", std::string("[COLORS]\nKeyword=") + c.text);
    ConversionSettings settings = LoadSettings(path);
    EXPECT_EQ(settings.m_clrKeyword, c.held) << '"' << c.text << '"';
    EXPECT_EQ(settings.m_clrMacro, ConversionSettings{}.m_clrMacro);
  }
}

TEST(SettingsStore, ValuesComeBackInTheirWrittenForm) {
  TempFolder folder;
  const std::string path =
      folder.Write("Tintra.ini", "[colors]\nkeyword=0000ff\n[misc]\ntab_space=40\n");
  ConversionSettings settings = LoadSettings(path);
  EXPECT_EQ(settings.m_clrKeyword, 0xFF);
  EXPECT_EQ(FormatColor(settings.m_clrKeyword), "#FF0000");
  EXPECT_EQ(settings.m_nTabSpace, 40);
  settings.m_nLineNumIndent = -3;
  ASSERT_EQ(SaveSettings(path, settings), std::nullopt);
  std::string text = ReadBytes(path);
  EXPECT_NE(text.find("keyword=0000FF\n"), std::string::npos) << text;
  EXPECT_NE(text.find("tab_space=40\n"), std::string::npos) << text;
  EXPECT_NE(text.find("LINE_NUM_INDENT=-3\n"), std::string::npos) << text;
}

TEST(SettingsStore, NumbersAreNotClamped) {
  TempFolder folder;
  const std::string path = folder.Write(
      "Tintra.ini", "[MISC]\nTAB_SPACE=0\nLINE_NUM_INDENT=99999\nChange_Tab_To_Space=2\n");
  ConversionSettings settings = LoadSettings(path);
  EXPECT_EQ(settings.m_nTabSpace, 0);
  EXPECT_EQ(settings.m_nLineNumIndent, 99999);
  EXPECT_EQ(settings.m_nTabToSpace, 2);
  EXPECT_EQ(settings.m_nSpaceToNbsp, 1);
}

TEST(SettingsStore, ColourAboveTwentyFourBitsIsWrittenWhole) {
  TempFolder folder;
  const std::string path = folder / "Tintra.ini";
  ConversionSettings settings;
  settings.m_clrComment = static_cast<std::int32_t>(0xFF123456u);
  ASSERT_EQ(SaveSettings(path, settings), std::nullopt);
  EXPECT_NE(ReadBytes(path).find("Comment=FF123456\n"), std::string::npos);
  EXPECT_EQ(LoadSettings(path).m_clrComment, 0xFF1234) << "read back through six characters";
}

TEST(SettingsStore, HandEditedFileKeepsItsOtherLines) {
  TempFolder folder;
  const std::string original =
      "; my colours\r\n[COLORS]\r\nKeyword = FF0000\r\n\r\n[Window]\r\nX=10\r\n";
  const std::string path = folder.Write("Tintra.ini", original);
  ASSERT_EQ(SaveSettings(path, LoadSettings(path)), std::nullopt);
  std::string text = ReadBytes(path);
  EXPECT_TRUE(text.starts_with("; my colours\r\n[COLORS]\r\nKeyword = FF0000\r\nMacro=0000FF\r\n"))
      << text;
  EXPECT_NE(text.find("LineNum=808080\r\n\r\n[Window]\r\nX=10\r\n[MISC]\r\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("\n\n"), std::string::npos) << "every new line uses the file's CR LF";
}

TEST(SettingsStore, SaveFailureComesBack) {
  TempFolder folder;
  auto error = SaveSettings(folder / "missing/Tintra.ini", ConversionSettings{});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, ENOENT);

  folder.Write("plain", "a file where a folder should be");
  error = SaveSettings(folder / "plain/Tintra.ini", ConversionSettings{});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, ENOTDIR);
}

TEST(SettingsStore, FileThatCannotBeReadIsNeitherUsedNorOverwritten) {
  TempFolder folder;
  const std::string path = folder / "Tintra.ini";
  std::filesystem::create_directory(path);
  folder.Write("Tintra.ini/inside", "kept");
  EXPECT_EQ(LoadSettings(path), ConversionSettings{});
  auto error = SaveSettings(path, ConversionSettings{});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, EISDIR);
  EXPECT_EQ(ReadBytes(folder / "Tintra.ini/inside"), "kept");
}

}  // namespace
}  // namespace tintra
