#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/ini_file.h"
#include "tests/platform/temp_folder.h"
#include "tests/platform/unprivileged.h"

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

// Files that are there and still give no settings: the defaults come with the reason, and saving
// leaves the file as it is.
TEST(SettingsStore, FilesThatAreNoRegularFileOrTooLargeAreRefusedWithTheReason) {
  TempFolder folder;
  const std::string fifo = folder / "fifo.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = folder / "zero.ini";
  std::filesystem::create_symlink("/dev/zero", zero);
  const std::string big = folder.Write("big.ini", "[MISC]\nTAB_SPACE=8\n");
  ASSERT_EQ(::truncate(big.c_str(), platform::kMaxIniFileBytes + 1), 0);
  const std::string largest = folder.Write("largest.ini", "[MISC]\nTAB_SPACE=8\n");
  ASSERT_EQ(::truncate(largest.c_str(), platform::kMaxIniFileBytes), 0);
  struct Case {
    std::string path;
    std::string what;  // empty: read
  };
  const Case cases[] = {
      {fifo, "Not a regular file"},
      {zero, "Not a regular file"},
      {big, "File too large; at most 4 MiB are read"},
      {largest, ""},
      {folder / "missing.ini", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LoadedSettings loaded = ReadSettings(c.path);
    if (c.what.empty()) {
      EXPECT_EQ(loaded.error, std::nullopt);
      continue;
    }
    ASSERT_TRUE(loaded.error.has_value());
    EXPECT_EQ(loaded.error->what, c.what);
    EXPECT_EQ(loaded.settings, ConversionSettings{});
    ConversionSettings changed;
    changed.m_nTabSpace = 3;
    EXPECT_TRUE(SaveSettings(c.path, changed).has_value());
  }
  EXPECT_EQ(ReadSettings(largest).settings.m_nTabSpace, 8);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_TRUE(std::filesystem::is_symlink(zero));
  EXPECT_EQ(std::filesystem::file_size(big), platform::kMaxIniFileBytes + 1);
}

// The file is a link, perhaps to a file that is not there yet: the link stays, and the file it
// names holds the settings.
TEST(SettingsStore, SavingThroughALinkWritesItsTarget) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "dotfiles");
  const std::string path = folder / "Tintra.ini";
  std::filesystem::create_symlink("dotfiles/tintra.ini", path);
  ASSERT_EQ(SaveSettings(path, ConversionSettings{}), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(ReadBytes(folder / "dotfiles/tintra.ini"), kDefaultFile);
}

// The user's file of 2,000 lines, writable, in a folder that takes no new file: it cannot be
// replaced whole, so it is not touched at all, and the error says why.
TEST(SettingsStore, FileInAFolderThatTakesNoNewFileIsKeptWhole) {
  TempFolder folder;
  std::string own;
  for (int line = 0; line < 2000; ++line) own += "; note " + std::to_string(line) + " of mine\n";
  const std::string original = "[COLORS]\nKeyword=0000FF\n" + own;
  const std::string path = folder.Write("Tintra.ini", original);
  ASSERT_TRUE(testing::GiveToChecker(path, 0644));
  ASSERT_TRUE(testing::CloseFolderToChecker(folder.Path()));
  const int result = testing::RunAsChecker([&] {
    ConversionSettings changed;
    changed.m_clrKeyword = 0x123456;
    auto error = SaveSettings(path, changed);
    if (!error) return 1;
    if (error->what.find("Permission denied; its folder takes no new file") != 0) return 2;
    return 0;
  });
  testing::RestoreFolder(folder.Path());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), original);
  EXPECT_EQ(folder.EntryCount(), 1u);
}

}  // namespace
}  // namespace tintra

namespace tintra {
namespace {

// The text in UTF-16, each unit in the given byte order; the text is ASCII and Chinese.
std::string Utf16(std::u16string_view text, bool big_endian) {
  std::string bytes;
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  }
  return bytes;
}

struct FormCase {
  const char* name;
  std::string before;  // the file as an editor saved it
  std::string after;   // the file once the keyword colour was changed and all saved
};

// A file with a byte-order mark is read as its text says, and saved back in its own form with
// its mark: its colours are found, no second [COLORS] is appended, and every other line stays.
TEST(SettingsStore, FilesWithAByteOrderMarkAreReadAndWrittenInTheirOwnForm) {
  const std::u16string before = u"; 我的颜色\r\n[COLORS]\r\nKeyword=0000FF\r\n";
  const std::u16string after = u"; 我的颜色\r\n[COLORS]\r\nKeyword=00FF00\r\n";
  const std::string plain_before = "; \xCE\xD2\r\n[COLORS]\r\nKeyword=0000FF\r\n";
  const std::string plain_after = "; \xCE\xD2\r\n[COLORS]\r\nKeyword=00FF00\r\n";
  const std::string utf8_before = "\xEF\xBB\xBF; \xE6\x88\x91\r\n[COLORS]\r\nKeyword=0000FF\r\n";
  const std::string utf8_after = "\xEF\xBB\xBF; \xE6\x88\x91\r\n[COLORS]\r\nKeyword=00FF00\r\n";
  const FormCase cases[] = {
      {"Plain", plain_before, plain_after},
      {"Utf8WithMark", utf8_before, utf8_after},
      {"Utf16LittleEndian", "\xFF\xFE" + Utf16(before, false), "\xFF\xFE" + Utf16(after, false)},
      {"Utf16BigEndian", "\xFE\xFF" + Utf16(before, true), "\xFE\xFF" + Utf16(after, true)},
  };
  TempFolder folder;
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write("Tintra.ini", c.before);
    ConversionSettings settings = LoadSettings(path);
    EXPECT_EQ(settings.m_clrKeyword, 0xFF) << "the file's own colour, not the default";
    settings.m_clrKeyword = 0xFF00;
    ASSERT_EQ(SaveSettings(path, settings), std::nullopt);
    const std::string saved = ReadBytes(path);
    // The other ten keys are added behind the one that stood, in the file's form.
    ASSERT_TRUE(saved.starts_with(c.after)) << saved;
    EXPECT_EQ(LoadSettings(path), settings);
    ASSERT_EQ(SaveSettings(path, settings), std::nullopt);
    EXPECT_EQ(ReadBytes(path), saved) << "a second save changes nothing";
  }
}

TEST(SettingsStore, SourceEncodingIsKeptBesideTheElevenValues) {
  TempFolder folder;
  const std::string path = folder.Write("Tintra.ini", "; mine\n[MISC]\nTAB_SPACE=8\n");
  EXPECT_EQ(ReadSettings(path).encoding, platform::EncodingChoice::Auto) << "missing";
  ConversionSettings settings = LoadSettings(path);
  ASSERT_EQ(SaveSettings(path, settings, platform::EncodingChoice::Gbk), std::nullopt);
  const std::string saved = ReadBytes(path);
  EXPECT_TRUE(saved.starts_with("; mine\n[MISC]\nTAB_SPACE=8\n")) << saved;
  EXPECT_NE(saved.find("LINE_NUM_INDENT=2\nSource_Encoding=gbk\n[COLORS]\n"), std::string::npos)
      << saved;
  EXPECT_EQ(ReadSettings(path).encoding, platform::EncodingChoice::Gbk);
  // The eleven-value save leaves the key as it stands.
  ASSERT_EQ(SaveSettings(path, settings), std::nullopt);
  EXPECT_EQ(ReadBytes(path), saved);

  const std::pair<const char*, platform::EncodingChoice> values[] = {
      {"utf-8", platform::EncodingChoice::Utf8},
      {"UTF-8", platform::EncodingChoice::Utf8},
      {"auto", platform::EncodingChoice::Auto},
      {"latin1", platform::EncodingChoice::Auto},
      {"", platform::EncodingChoice::Auto}};
  for (const auto& [text, choice] : values) {
    folder.Write("Tintra.ini", std::string("[MISC]\nSource_Encoding=") + text + "\n");
    EXPECT_EQ(ReadSettings(path).encoding, choice) << text;
  }
}

}  // namespace
}  // namespace tintra
