#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/syntax_file.h"
#include "engine/syntax_tables.h"

namespace tintra {
namespace {

TEST(SyntaxTables, FoldsAsciiCaseBothWays) {
  const SyntaxTables tables({"mov", "MoVzX"}, {}, {"EAX"});
  EXPECT_EQ(tables.ClassifyWord("mov"), WordClass::Keyword);
  EXPECT_EQ(tables.ClassifyWord("MOV"), WordClass::Keyword);
  EXPECT_EQ(tables.ClassifyWord("movzx"), WordClass::Keyword);
  EXPECT_EQ(tables.ClassifyWord("eax"), WordClass::Register);
  EXPECT_EQ(tables.ClassifyWord("EaX"), WordClass::Register);
}

TEST(SyntaxTables, FirstListInKeywordMacroRegisterOrderWins) {
  const SyntaxTables tables({"both", "all"}, {"both", "all", "late", "LATE"},
                            {"all", "late", "reg"});
  EXPECT_EQ(tables.ClassifyWord("both"), WordClass::Keyword);
  EXPECT_EQ(tables.ClassifyWord("ALL"), WordClass::Keyword);
  EXPECT_EQ(tables.ClassifyWord("late"), WordClass::Macro);
  EXPECT_EQ(tables.ClassifyWord("reg"), WordClass::Register);
}

TEST(SyntaxTables, WholeWordsOnly) {
  const SyntaxTables tables({"mov"}, {}, {});
  for (const char* word : {"mo", "movx", "xmov", "m", "mov.", "mov_"}) {
    EXPECT_EQ(tables.ClassifyWord(word), WordClass::None) << word;
  }
}

TEST(SyntaxTables, EntriesWithNonWordBytesNeverMatch) {
  const SyntaxTables tables({"mov ", " mov", "a b", "a+b", "x-y", "@@", "$", "\xB4\xFA", "m\tov"},
                            {"a"}, {"b"});
  for (const char* word : {"mov", "a", "b", "ab", "xy", "mo", "ov"}) {
    EXPECT_NE(tables.ClassifyWord(word), WordClass::Keyword) << word;
  }
  EXPECT_EQ(tables.ClassifyWord("a"), WordClass::Macro);
  EXPECT_EQ(tables.ClassifyWord("b"), WordClass::Register);
}

TEST(SyntaxTables, AllWordBytesAndLongWords) {
  const std::string long_word(70, 'q');
  const SyntaxTables tables({"#include", ".model", "?", "a_b", "3.14", "x1234567", "x12345678"},
                            {long_word, "abcdefghijklmnopq"}, {});
  for (const char* word : {"#INCLUDE", ".MODEL", "?", "A_B", "3.14", "X1234567", "x12345678"}) {
    EXPECT_EQ(tables.ClassifyWord(word), WordClass::Keyword) << word;
  }
  EXPECT_EQ(tables.ClassifyWord(std::string(70, 'Q')), WordClass::Macro);
  EXPECT_EQ(tables.ClassifyWord(std::string(71, 'q')), WordClass::None);
  EXPECT_EQ(tables.ClassifyWord("ABCDEFGHIJKLMNOPQ"), WordClass::Macro);
  EXPECT_EQ(tables.ClassifyWord("abcdefghijklmnopr"), WordClass::None);
  // Letters and the other word bytes never fold onto one another.
  EXPECT_EQ(tables.ClassifyWord("a?b"), WordClass::None);
  EXPECT_EQ(tables.ClassifyWord("3?14"), WordClass::None);
}

TEST(SyntaxTables, ListsKeepEntriesAsGivenDuplicatesIncluded) {
  const SyntaxTables tables({"int", "INT", "int", "a b"}, {"m"}, {});
  EXPECT_EQ(tables.Keywords(), (std::vector<std::string>{"int", "INT", "int", "a b"}));
  EXPECT_EQ(tables.Macros(), (std::vector<std::string>{"m"}));
  EXPECT_TRUE(tables.Registers().empty());
  EXPECT_FALSE(tables.Empty());
}

TEST(SyntaxTables, EmptyAndClearedTablesMatchNothing) {
  EXPECT_EQ(SyntaxTables().ClassifyWord("x"), WordClass::None);
  EXPECT_TRUE(SyntaxTables().Empty());
  SyntaxTables tables({"x"}, {"y"}, {"z"});
  tables.Clear();
  EXPECT_TRUE(tables.Empty());
  EXPECT_EQ(tables.ClassifyWord("x"), WordClass::None);
  EXPECT_EQ(tables.ClassifyWord("z"), WordClass::None);
}

TEST(SyntaxTables, LargeListsIndexEveryEntry) {
  std::vector<std::string> keywords, registers;
  for (int i = 0; i < 200000; ++i) keywords.push_back("k" + std::to_string(i));
  for (int i = 0; i < 200000; i += 2) registers.push_back("K" + std::to_string(i));  // shadowed
  for (int i = 0; i < 1000; ++i) registers.push_back("r" + std::to_string(i));
  const SyntaxTables tables(keywords, {}, registers);
  for (int i = 0; i < 200000; i += 997) {
    EXPECT_EQ(tables.ClassifyWord("K" + std::to_string(i)), WordClass::Keyword) << i;
  }
  EXPECT_EQ(tables.ClassifyWord("R999"), WordClass::Register);
  EXPECT_EQ(tables.ClassifyWord("k200000"), WordClass::None);
  EXPECT_EQ(tables.ClassifyWord("r1000"), WordClass::None);
  EXPECT_EQ(tables.Registers().size(), 101000u);
}

// The scanners find a word's end and class in one pass (MatchWord), with loads of eight and
// sixteen bytes; that must agree with classifying the cut word, for every length around those
// loads, however much text follows and whatever ends the word.
TEST(SyntaxTables, MatchWordAgreesWithClassifyWordForEveryLength) {
  std::vector<std::string> keywords, macros;
  for (std::size_t length = 1; length <= 40; ++length) {
    std::string word;
    for (std::size_t i = 0; i < length; ++i) word += "aB3_#.?z"[(i * 5 + length) % 8];
    (length % 2 ? keywords : macros).push_back(word);
  }
  const SyntaxTables tables(keywords, macros, {"r8"});
  const char* const kEnds[] = {"", " ", "\xB4", "+x"};
  for (std::size_t length = 1; length <= 40; ++length) {
    const std::string& listed = (length % 2 ? keywords : macros)[(length - 1) / 2];
    std::string upper = listed, changed_last = listed, changed_first = listed;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    changed_last.back() = changed_last.back() == 'q' ? 'w' : 'q';
    changed_first.front() = changed_first.front() == 'q' ? 'w' : 'q';
    for (const std::string& word : {listed, upper, changed_last, changed_first}) {
      for (const char* end : kEnds) {
        for (const std::size_t padding : {0, 3, 64}) {
          const std::string text = word + end + std::string(padding, ' ');
          SCOPED_TRACE(::testing::Message() << '"' << text << '"');
          const WordMatch match = tables.MatchWord(text.data(), text.data() + text.size());
          EXPECT_EQ(match.length, word.size());
          EXPECT_EQ(match.word_class, tables.ClassifyWord(word));
        }
      }
    }
    EXPECT_NE(tables.ClassifyWord(upper), WordClass::None);
    EXPECT_EQ(tables.ClassifyWord(changed_last), WordClass::None);
  }
}

// The lists view bytes the tables keep: a copy or a move outlives its source, and a moved-from
// table is empty, not a view of freed bytes.
TEST(SyntaxTables, CopiesAndMovesOutliveTheirSource) {
  SyntaxTables copied;
  SyntaxTables moved;
  {
    SyntaxTables source = ParseSyntaxBuffer("[Keyword]\nmov\nverylongword1\n[Register]\nEAX\n");
    copied = source;
    moved = std::move(source);
    EXPECT_TRUE(source.Empty());
    EXPECT_EQ(source.ClassifyWord("mov"), WordClass::None);
  }
  for (const SyntaxTables* tables : {&copied, &moved}) {
    EXPECT_EQ(tables->Keywords(), (std::vector<std::string>{"mov", "verylongword1"}));
    EXPECT_EQ(tables->Registers(), std::vector<std::string>{"EAX"});
    EXPECT_EQ(tables->ClassifyWord("MOV"), WordClass::Keyword);
    EXPECT_EQ(tables->ClassifyWord("VeryLongWord1"), WordClass::Keyword);
    EXPECT_EQ(tables->ClassifyWord("eax"), WordClass::Register);
    EXPECT_EQ(tables->ClassifyWord("ebx"), WordClass::None);
  }
}

}  // namespace
}  // namespace tintra
