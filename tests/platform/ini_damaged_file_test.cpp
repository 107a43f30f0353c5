// INI files as damaged editors and hand edits leave them: a save must still write keys that read
// back, and keep every other line.
#include <gtest/gtest.h>

#include <string>

#include "platform/ini_file.h"

namespace tintra::platform {
namespace {

using namespace std::string_literals;

// Each row: the file before, and the file after writing COLORS/Keyword=0000FF and then
// MISC/TAB_SPACE=8.
struct DamagedCase {
  std::string before;
  std::string after;
};

class DamagedIni : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedIni, WrittenKeysReadBackAndOtherLinesStay) {
  IniFile file(GetParam().before);
  file.SetString("COLORS", "Keyword", "0000FF");
  file.SetString("MISC", "TAB_SPACE", "8");
  EXPECT_EQ(file.Text(), GetParam().after);
  EXPECT_EQ(file.GetString("COLORS", "Keyword", "missing"), "0000FF");
  EXPECT_EQ(file.GetInt("MISC", "TAB_SPACE", -1), 8);
  // Writing the same values again changes no byte.
  file.SetString("COLORS", "Keyword", "0000FF");
  file.SetString("MISC", "TAB_SPACE", "8");
  EXPECT_EQ(file.Text(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedIni,
    ::testing::Values(
        // A header that ends the file with a lone CR: the new key goes on a line of its own.
        DamagedCase{"[COLORS]\r", "[COLORS]\r\nKeyword=0000FF\r\n[MISC]\r\nTAB_SPACE=8\r\n"},
        DamagedCase{"[COLORS]\r\nMacro=1\r",
                    "[COLORS]\r\nMacro=1\r\nKeyword=0000FF\r\n[MISC]\r\nTAB_SPACE=8\r\n"},
        // A value that ends the file with a lone CR is replaced before the CR, which becomes
        // a line end.
        DamagedCase{"[MISC]\nTAB_SPACE=4\r", "[MISC]\nTAB_SPACE=8\r\n[COLORS]\nKeyword=0000FF\n"},
        DamagedCase{"[MISC]\r\nTAB_SPACE=4\r",
                    "[MISC]\r\nTAB_SPACE=8\r\n[COLORS]\r\nKeyword=0000FF\r\n"},
        // NUL bytes and binary lines are other lines like any.
        DamagedCase{"\0\xff\n[COLORS]\n\0=x\n"s,
                    "\0\xff\n[COLORS]\n\0=x\nKeyword=0000FF\n[MISC]\nTAB_SPACE=8\n"s}),
    [](const ::testing::TestParamInfo<DamagedCase>& row) {
      return "File" + std::to_string(row.index);
    });

}  // namespace
}  // namespace tintra::platform
