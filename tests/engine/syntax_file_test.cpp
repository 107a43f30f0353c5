#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/syntax_file.h"

namespace tintra {
namespace {

using Lines = std::vector<std::string>;

struct Lists {
  Lines keywords, macros, registers;
};

void ExpectLists(const SyntaxTables& tables, const Lists& expected) {
  EXPECT_EQ(tables.Keywords(), expected.keywords);
  EXPECT_EQ(tables.Macros(), expected.macros);
  EXPECT_EQ(tables.Registers(), expected.registers);
}

struct ParseCase {
  const char* name;
  std::string bytes;
  Lists expected;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
  return out << c.name;
}

class ParseSyntax : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSyntax, GivesTheListsOfAThreePassTextReading) {
  ExpectLists(ParseSyntaxText(GetParam().bytes), GetParam().expected);
}

const Lists kThree = {{"mov", "add"}, {"@@"}, {"eax"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseSyntax,
    ::testing::Values(
        ParseCase{"LfEnds", "[Keyword]\nmov\nadd\n[Macro]\n@@\n[Register]\neax\n", kThree},
        ParseCase{"CrLfEnds", "[Keyword]\r\nmov\r\nadd\r\n[Macro]\r\n@@\r\n[Register]\r\neax\r\n",
                  kThree},
        ParseCase{"MixedEndsNoFinalTerminator",
                  "[Keyword]\r\nmov\nadd\r\n[Macro]\n@@\r\n[Register]\neax", kThree},
        ParseCase{"SectionsInAnyOrder",
                  "[Register]\r\neax\r\n[Macro]\r\n@@\r\n[Keyword]\r\nmov\r\nadd", kThree},
        ParseCase{"EmptyLinesSkipped",
                  "\n[Keyword]\n\nmov\r\n\r\nadd\n\n[Macro]\n@@\n[Register]\neax\n\n\r\n", kThree},
        ParseCase{"LinesAboveFirstHeaderIgnored",
                  "mov\r\n; words\r\n[Register]\r\neax\r\n",
                  {{}, {}, {"eax"}}},
        ParseCase{
            "TrailingBlankKept", "[Keyword]\r\nmov \r\n\tadd\r\n", {{"mov ", "\tadd"}, {}, {}}},
        ParseCase{"BlankOnlyLinesAreEntries", "[Macro]\n  \n\t\nx\n", {{}, {"  ", "\t", "x"}, {}}},
        ParseCase{"LowerCaseHeaderIsAnEntry",
                  "[Macro]\nm\n[keyword]\nk\n",
                  {{}, {"m", "[keyword]", "k"}, {}}},
        ParseCase{"HeaderWithBlankIsAnEntry", "[Keyword] \nk\n [Macro]\n", {{}, {}, {}}},
        ParseCase{"HeaderWithBlankInsideSection",
                  "[Keyword]\n[Macro] \nk\n",
                  {{"[Macro] ", "k"}, {}, {}}},
        ParseCase{"CrCrLfLeavesACr", "[Keyword]\r\r\nmov\r\r\n[Macro]\r\n", {{}, {}, {}}},
        ParseCase{"CrCrLfInsideSection", "[Keyword]\r\n\r\r\nmov\r\r\n", {{"\r", "mov\r"}, {}, {}}},
        ParseCase{"FinalLoneCrStays", "[Keyword]\nmov\r", {{"mov\r"}, {}, {}}},
        ParseCase{"CrOnlyFileIsOneLine", "[Keyword]\rmov\r[Macro]\rm\r", {{}, {}, {}}},
        ParseCase{"OnlyRegisterSection", "[Register]\neax\nal\n", {{}, {}, {"eax", "al"}}},
        ParseCase{"NoHeaders", "mov\neax\n", {{}, {}, {}}}, ParseCase{"Empty", "", {{}, {}, {}}},
        ParseCase{"HeaderAtEndOfFile", "[Keyword]", {{}, {}, {}}},
        ParseCase{
            "CommentLikeLinesAreEntries", "[Keyword]\n; x\n// y\n", {{"; x", "// y"}, {}, {}}},
        ParseCase{"RepeatedOwnHeaderIsAnEntry",
                  "[Keyword]\na\n[Keyword]\nb\n[Macro]\nc\n",
                  {{"a", "[Keyword]", "b"}, {"c"}, {}}},
        ParseCase{"RepeatAfterAnotherHeaderAddsNothing",
                  "[Keyword]\na\n[Macro]\nb\n[Keyword]\nc\n[Register]\nd\n[Macro]\ne\n",
                  {{"a"}, {"b"}, {"d"}}},
        ParseCase{"OwnHeaderRepeatedAfterOtherSectionsStart",
                  "[Macro]\nm\n[Macro]\nn\n[Register]\nr\n[Register]\ns\n",
                  {{}, {"m", "[Macro]", "n"}, {"r", "[Register]", "s"}}},
        ParseCase{"DuplicatesKept", "[Keyword]\nint\nint\nINT\n", {{"int", "int", "INT"}, {}, {}}},
        ParseCase{"HighBytesKept", "[Keyword]\n\xB4\xFA\n", {{"\xB4\xFA"}, {}, {}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ParseSyntaxText, AMillionEntries) {
  std::string bytes = "[Register]\r\n";
  for (int i = 0; i < 1000000; ++i) bytes += "r" + std::to_string(i) + "\r\n";
  bytes += "[Keyword]\r\nmov\r\n";
  const SyntaxTables tables = ParseSyntaxText(bytes);
  ASSERT_EQ(tables.Registers().size(), 1000000u);
  EXPECT_EQ(tables.Registers().back(), "r999999");
  EXPECT_EQ(tables.Keywords(), Lines{"mov"});
  EXPECT_EQ(tables.ClassifyWord("R123456"), WordClass::Register);
}

TEST(SyntaxFilePath, FoldsTheTypeToLowerCase) {
  EXPECT_EQ(SyntaxFilePath("/opt/tintra/stx", "ASM"), "/opt/tintra/stx/asm.stx");
  EXPECT_EQ(SyntaxFilePath("stx", "CpP"), "stx/cpp.stx");
  EXPECT_EQ(SyntaxFilePath("stx", "c"), "stx/c.stx");
}

class LoadSyntax : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("tintra_stx_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string folder() const { return folder_.string(); }

  std::filesystem::path folder_;
};

TEST_F(LoadSyntax, UpperCaseTypeFindsLowerCaseFile) {
  Write("asm.stx", "[Keyword]\r\nmov\r\n[Register]\r\neax\r\n");
  SyntaxTables tables;
  EXPECT_EQ(LoadSyntaxTables(folder(), "ASM", tables), SyntaxLoad::Loaded);
  ExpectLists(tables, {{"mov"}, {}, {"eax"}});
}

TEST_F(LoadSyntax, ReadsBytesAsTheyAreIncludingCrLf) {
  const std::string bytes = "x\r\n[Macro]\r\n\xB4\xFA\r\n  \r\nm\r\r\n[Keyword]\nk";
  Write("cpp.stx", bytes);
  SyntaxTables tables;
  ASSERT_EQ(LoadSyntaxTables(folder(), "cpp", tables), SyntaxLoad::Loaded);
  ExpectLists(tables, {{"k"}, {"\xB4\xFA", "  ", "m\r"}, {}});
}

TEST_F(LoadSyntax, ReloadingReplacesTheLists) {
  Write("cpp.stx", "[Keyword]\nint\n");
  Write("asm.stx", "[Register]\neax\n");
  SyntaxTables tables;
  LoadSyntaxTables(folder(), "cpp", tables);
  LoadSyntaxTables(folder(), "cpp", tables);
  ExpectLists(tables, {{"int"}, {}, {}});
  LoadSyntaxTables(folder(), "asm", tables);
  ExpectLists(tables, {{}, {}, {"eax"}});
  EXPECT_EQ(tables.ClassifyWord("int"), WordClass::None);
}

TEST_F(LoadSyntax, MissingFileLeavesEmptyLists) {
  SyntaxTables tables({"old"}, {"old"}, {"old"});
  EXPECT_EQ(LoadSyntaxTables(folder(), "asm", tables), SyntaxLoad::CannotOpen);
  EXPECT_TRUE(tables.Empty());
  EXPECT_EQ(tables.ClassifyWord("old"), WordClass::None);
  EXPECT_EQ(LoadSyntaxTables(folder() + "/no_such_folder", "cpp", tables), SyntaxLoad::CannotOpen);
}

TEST_F(LoadSyntax, FolderInPlaceOfTheFileCannotBeOpened) {
  std::filesystem::create_directories(folder_ / "c.stx");
  SyntaxTables tables({"old"}, {}, {});
  EXPECT_EQ(LoadSyntaxTables(folder(), "c", tables), SyntaxLoad::CannotOpen);
  EXPECT_TRUE(tables.Empty());
}

TEST_F(LoadSyntax, EmptyFileLoadsEmptyLists) {
  Write("c.stx", "");
  SyntaxTables tables({"old"}, {}, {});
  EXPECT_EQ(LoadSyntaxTables(folder(), "c", tables), SyntaxLoad::Loaded);
  EXPECT_TRUE(tables.Empty());
}

// Only a regular file of reasonable size is read: a FIFO would block the reader for ever and a
// device would fill the memory.
TEST_F(LoadSyntax, FilesThatAreNoRegularFileOrTooLargeAreRefusedWithTheReason) {
  struct Case {
    std::string name;
    SyntaxLoad outcome;
    std::string reason;
    int errnum = 0;  // the same fault for a program that tells it in another language
  };
  const std::string too_large =
      "File too large; at most " + std::to_string(kMaxSyntaxFileBytes >> 20) + " MiB are read";
  const Case cases[] = {
      {"fifo", SyntaxLoad::CannotRead, "Not a regular file"},
      {"/dev/zero", SyntaxLoad::CannotRead, "Not a regular file"},
      {"/dev/urandom", SyntaxLoad::CannotRead, "Not a regular file"},
      {"over the limit", SyntaxLoad::CannotRead, too_large, EFBIG},
      {"at the limit", SyntaxLoad::Loaded, ""},
  };
  const std::filesystem::path file = folder_ / "c.stx";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    if (c.name == "fifo") {
      std::filesystem::path fifo = file;
      ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    } else if (c.name.front() == '/') {
      std::filesystem::create_symlink(c.name, file);
    } else {
      Write("c.stx", "[Keyword]\nint\n");
      std::filesystem::resize_file(file,
                                   kMaxSyntaxFileBytes + (c.outcome == SyntaxLoad::Loaded ? 0 : 1));
    }
    SyntaxTables tables({"old"}, {}, {});
    std::string reason;
    int errnum = -1;
    EXPECT_EQ(LoadSyntaxTables(folder(), "c", tables, &reason, &errnum), c.outcome);
    EXPECT_EQ(reason, c.reason);
    if (c.outcome == SyntaxLoad::CannotRead) {
      EXPECT_EQ(errnum, c.errnum);
    }
    if (c.outcome == SyntaxLoad::Loaded) {
      EXPECT_EQ(tables.ClassifyWord("int"), WordClass::Keyword);
    } else {
      EXPECT_TRUE(tables.Empty());
    }
  }
}

}  // namespace
}  // namespace tintra
