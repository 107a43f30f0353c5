// The language registry: built-in rows without any folder, data rows from syntax files, a later
// folder's file taking the place of an earlier one's, and the lookups by type and file name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/language_registry.h"

namespace tintra {
namespace {

class Folders : public ::testing::Test {
 protected:
  Folders() {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(packaged_);
    std::filesystem::create_directories(user_);
  }
  ~Folders() override { std::filesystem::remove_all(root_); }

  static void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::vector<std::string> Both() const { return {packaged_.string(), user_.string()}; }

  // One folder per test: the tests of this suite may run at once in separate processes.
  const std::filesystem::path root_ =
      std::filesystem::path(::testing::TempDir()) /
      (std::string("tintra_registry_") +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  const std::filesystem::path packaged_ = root_ / "packaged";
  const std::filesystem::path user_ = root_ / "user";
};

struct LookupCase {
  const char* asked;
  const char* language;  // nullptr: none
};

TEST(LanguageRegistry, BuiltInRowsTakeTheCFamily) {
  const LanguageRegistry registry = LanguageRegistry::BuiltIn();
  const LookupCase paths[] = {
      {"a.c", "c"},          {"a.C", "c"},           {"a.cpp", "cpp"},  {"a.h", "cpp"},
      {"a.hh", "cpp"},       {"a.HPP", "cpp"},       {"a.hxx", "cpp"},  {"a.h++", "cpp"},
      {"a.inl", "cpp"},      {"a.ipp", "cpp"},       {"a.tpp", "cpp"},  {"a.cc", "cpp"},
      {"a.cxx", "cpp"},      {"a.c++", "cpp"},       {"a.cp", "cpp"},   {"a.asm", "asm"},
      {"a.s", "asm"},        {"a.S", "asm"},         {"a.inc", "asm"},  {"a.nasm", "asm"},
      {"my.d/a.h", "cpp"},   {"my.h/file", nullptr}, {"a.py", nullptr}, {"a.", nullptr},
      {"Makefile", nullptr},
  };
  for (const LookupCase& c : paths) {
    const Language* found = registry.ForPath(c.asked);
    if (!c.language) {
      EXPECT_EQ(found, nullptr) << c.asked;
    } else {
      ASSERT_NE(found, nullptr) << c.asked;
      EXPECT_EQ(found->name, c.language) << c.asked;
    }
  }
  const LookupCase types[] = {{"CPP", "cpp"}, {"c", "c"},     {"h", "cpp"},
                              {"S", "asm"},   {"Asm", "asm"}, {"py", nullptr}};
  for (const LookupCase& c : types) {
    const Language* found = registry.ForType(c.asked);
    EXPECT_EQ(found ? found->name : "none", c.language ? c.language : "none") << c.asked;
  }
  EXPECT_EQ(registry.ForType("cpp")->kind, SourceKind::Cpp);
  EXPECT_EQ(registry.ForType("c")->kind, SourceKind::Cpp);
  EXPECT_EQ(registry.ForType("asm")->kind, SourceKind::Asm);
}

TEST_F(Folders, DataRowsByExtensionFileNameAndCase) {
  Write(packaged_ / "python.stx", "[Language]\nLabel=Python\nExtensions=py pyw\n[Keyword]\nif\n");
  Write(packaged_ / "make.stx", "[Language]\nLabel=Make\nExtensions=mk\nFileNames=Makefile\n");
  Write(packaged_ / "objc.stx", "[Language]\nLabel=Objective-C\nExtensions=m\n");
  Write(packaged_ / "matlab.stx", "[Language]\nLabel=MATLAB\nExtensions=M\n");
  Write(packaged_ / "words.stx", "[Keyword]\nif\n");  // no section: no language
  Write(packaged_ / "notes.txt", "[Language]\nLabel=Notes\nExtensions=txt\n");
  // A syntax file's name is what stands before ".stx": a file named only that, or with another
  // case of it, is none.
  Write(packaged_ / "v1.2.stx", "[Language]\nLabel=Dotted\nExtensions=v12\n");
  Write(packaged_ / ".stx", "[Language]\nLabel=Hidden\nExtensions=hid\n");
  Write(packaged_ / "loud.STX", "[Language]\nLabel=Loud\nExtensions=loud\n");
  const LanguageRegistry registry = LanguageRegistry::Read({packaged_.string()});
  const LookupCase paths[] = {
      {"a.py", "python"},       {"src/a.PYW", "python"}, {"Makefile", "make"},
      {"x/y/Makefile", "make"}, {"makefile.mk", "make"}, {"a.m", "objc"},
      {"a.M", "matlab"},        {"a.txt", nullptr},      {"a.words", nullptr},
      {"a.h", "cpp"},           {"a.v12", "v1.2"},       {"a.hid", nullptr},
      {"a.loud", nullptr},
  };
  for (const LookupCase& c : paths) {
    const Language* found = registry.ForPath(c.asked);
    EXPECT_EQ(found ? found->name : "none", c.language ? c.language : "none") << c.asked;
  }
  EXPECT_EQ(registry.ForType("PYTHON")->name, "python");
  EXPECT_EQ(registry.ForType("Py")->name, "python");
  EXPECT_EQ(registry.ForType("words"), nullptr);
  EXPECT_EQ(registry.Names(), (std::vector<std::string>{"asm", "cpp", "c", "make", "matlab", "objc",
                                                        "python", "v1.2"}));
}

TEST_F(Folders, TheUserFolderTakesThePlaceOfThePackagedFile) {
  Write(packaged_ / "python.stx", "[Language]\nLabel=Python\nExtensions=py\n");
  Write(user_ / "python.stx", "[Language]\nLabel=Snake\nExtensions=snk\n");
  Write(user_ / "new.stx", "[Language]\nLabel=New\nExtensions=new\n");
  // The built-in rows keep their rules whatever a file says.
  Write(user_ / "cpp.stx", "[Language]\nLabel=Not C++\nExtensions=py\n");
  const LanguageRegistry registry = LanguageRegistry::Read(Both());
  ASSERT_NE(registry.ForType("python"), nullptr);
  EXPECT_EQ(registry.ForType("python")->label, "Snake");
  EXPECT_EQ(registry.ForPath("a.py"), nullptr);
  EXPECT_EQ(registry.ForPath("a.snk")->name, "python");
  EXPECT_EQ(registry.ForPath("a.new")->name, "new");
  EXPECT_EQ(registry.ForType("cpp")->label, "C++");
  EXPECT_EQ(SyntaxFileIn(Both(), "python"), (user_ / "python.stx").string());
  EXPECT_EQ(SyntaxFileIn(Both(), "c"), (packaged_ / "c.stx").string());
}

// Only a regular file is a syntax file: a folder or a FIFO of a language's name in the user's
// folder leaves the packaged file, for the registry and the loader alike.
TEST_F(Folders, AUserEntryThatIsNoRegularFileLeavesThePackagedFile) {
  Write(packaged_ / "python.stx", "[Language]\nLabel=Python\nExtensions=py\n");
  Write(packaged_ / "c.stx", "[Keyword]\nint\n");
  for (const char* form : {"folder", "fifo"}) {
    SCOPED_TRACE(form);
    for (const char* name : {"python.stx", "c.stx"}) {
      const std::filesystem::path entry = user_ / name;
      std::filesystem::remove_all(entry);
      if (std::string(form) == "folder") {
        std::filesystem::create_directory(entry);
      } else {
        ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
      }
    }
    std::vector<RegistryProblem> problems;
    const LanguageRegistry registry = LanguageRegistry::Read(Both(), &problems);
    EXPECT_TRUE(problems.empty());
    const Language* python = registry.ForType("python");
    ASSERT_NE(python, nullptr);
    EXPECT_EQ(python->label, "Python");
    EXPECT_EQ(SyntaxFileOf(*python, Both()), (packaged_ / "python.stx").string());
    EXPECT_TRUE(python->passed_over.empty());
    EXPECT_EQ(SyntaxFileOf(*registry.ForType("c"), Both()), (packaged_ / "c.stx").string());
  }
}

// A data row's syntax file is the file it was read from, whatever the case of its name; the
// built-in rows still fold theirs.
TEST_F(Folders, ADataRowNamesTheFileItWasReadFrom) {
  Write(user_ / "MyLang.stx", "[Language]\nLabel=Mine\nExtensions=mine\n");
  const LanguageRegistry registry = LanguageRegistry::Read(Both());
  const Language* mine = registry.ForPath("a.mine");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->name, "MyLang");
  EXPECT_EQ(SyntaxFileOf(*mine, Both()), (user_ / "MyLang.stx").string());
  EXPECT_EQ(SyntaxFileOf(*registry.ForType("ASM"), Both()), (packaged_ / "asm.stx").string());
}

// As an ordinary user: an unreadable user file leaves the packaged row, and is told of.
TEST_F(Folders, AnUnreadableUserFileLeavesThePackagedRowAndIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file; the program tests run as nobody";
  Write(packaged_ / "python.stx", "[Language]\nLabel=Python\nExtensions=py\n");
  Write(user_ / "python.stx", "[Language]\nLabel=Snake\nExtensions=snk\n");
  ASSERT_EQ(::chmod((user_ / "python.stx").c_str(), 0), 0);
  std::vector<RegistryProblem> problems;
  const LanguageRegistry registry = LanguageRegistry::Read(Both(), &problems);
  const Language* python = registry.ForPath("a.py");
  ASSERT_NE(python, nullptr);
  EXPECT_EQ(python->label, "Python");
  EXPECT_EQ(python->syntax_file, (packaged_ / "python.stx").string());
  ASSERT_EQ(python->passed_over.size(), 1u);
  EXPECT_EQ(python->passed_over[0].path, (user_ / "python.stx").string());
  EXPECT_EQ(python->passed_over[0].error.what, "Permission denied");
  EXPECT_EQ(python->passed_over[0].errnum, EACCES);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].path, (user_ / "python.stx").string());
}

// Its conversion reports the fault, so the file keeps what it said before it.
TEST_F(Folders, ABrokenFileKeepsItsNamesAndIsReported) {
  Write(packaged_ / "bad.stx", "[Language]\nLabel=Bad\nExtensions=bad\nColour=red\nFileNames=B\n");
  std::vector<RegistryProblem> problems;
  const LanguageRegistry registry = LanguageRegistry::Read({packaged_.string()}, &problems);
  ASSERT_NE(registry.ForPath("a.bad"), nullptr);
  EXPECT_EQ(registry.ForPath("a.bad")->name, "bad");
  EXPECT_EQ(registry.ForPath("B"), nullptr);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].path, (packaged_ / "bad.stx").string());
  EXPECT_EQ(problems[0].error.line, 4u);
  EXPECT_EQ(problems[0].errnum, 0);  // a fault of the format, no system call's
}

// A start reads only how each language is chosen, not its rules: the rows must be those of a
// reading of every whole section, for a name after a rule, after a broken rule, after a broken
// line, and in a file without a label.
TEST_F(Folders, TheRowsAreThoseOfTheWholeSections) {
  Write(packaged_ / "after.stx", "[Language]\nLabel=After\nString=\" \"\nExtensions=after\n");
  Write(packaged_ / "badrule.stx",
        "[Language]\nLabel=BadRule\nExtensions=badrule\nString=\" \" bogus\nFileNames=BR\n");
  Write(packaged_ / "lastrule.stx",
        "[Language]\nLabel=LastRule\nExtensions=lastrule\nLineComment=\n");
  Write(packaged_ / "nokey.stx", "[Language]\nLabel=NoKey\nExtensions=nokey\nwords\nFileNames=NK\n");
  Write(packaged_ / "unknown.stx",
        "[Language]\nExtensions=unknown\nColour=red\nInterpreters=unk\n");
  Write(packaged_ / "nolabel.stx", "[Language]\nExtensions=nolabel\nWordBytes=-\n");
  Write(packaged_ / "upper.stx", "[Language]\nLabel=Upper\nWordBytes=-\nINTERPRETERS=upr\n");
  const LookupCase paths[] = {
      {"a.after", "after"},       {"a.badrule", "badrule"}, {"BR", nullptr},
      {"a.lastrule", "lastrule"}, {"a.nokey", "nokey"},     {"NK", nullptr},
      {"a.unknown", "unknown"},   {"a.nolabel", "nolabel"},
  };
  std::vector<RegistryProblem> problems;
  const LanguageRegistry whole = LanguageRegistry::Read({packaged_.string()}, &problems);
  const LanguageRegistry chosen = LanguageRegistry::Read({packaged_.string()});
  for (const LanguageRegistry* registry : {&whole, &chosen}) {
    for (const LookupCase& c : paths) {
      const Language* found = registry->ForPath(c.asked);
      EXPECT_EQ(found ? found->name : "none", c.language ? c.language : "none") << c.asked;
    }
    EXPECT_EQ(registry->ForInterpreter("unk"), nullptr);
    ASSERT_NE(registry->ForInterpreter("upr"), nullptr);
    EXPECT_EQ(registry->ForInterpreter("upr")->name, "upper");
    ASSERT_NE(registry->ForType("nolabel"), nullptr);
    EXPECT_EQ(registry->ForType("nolabel")->label, "nolabel");
    EXPECT_EQ(registry->ForType("after")->label, "After");
  }
  EXPECT_EQ(problems.size(), 5u);  // every file but after.stx and upper.stx
}

// A syntax file's head is read a piece at a time up to its first word list: a section longer
// than a piece, a header line that a piece boundary cuts, a header's name inside a comment line,
// and a section past the head's bound.
TEST_F(Folders, TheHeadIsReadUpToItsFirstWordList) {
  const std::string comments = [] {
    std::string lines;
    while (lines.size() < 6000) lines += "; a comment line of the section\n";
    return lines;
  }();
  // The first piece ends right after "[Keyword]" on a line that goes on, which is no header
  // but a broken line.
  std::string cut = "[Language]\nLabel=Cut\nExtensions=cut\n";
  cut += std::string(4096 - cut.size() - 10, ';') + "\n[Keyword]";
  cut += "s follow\nFileNames=Cutfile\n[Keyword]\nx\n";
  Write(packaged_ / "long.stx",
        "[Language]\nLabel=Long\n" + comments + "Extensions=long\n[Keyword]\nx\n");
  Write(packaged_ / "cut.stx", cut);
  Write(packaged_ / "named.stx",
        "[Language]\nLabel=Named\n; see [Keyword]\n" + comments + "Extensions=named\n[Macro]\n");
  Write(packaged_ / "far.stx", "[Language]\nLabel=Far\n" + std::string(70000, ';') +
                                   "\nExtensions=far\n[Keyword]\nx\n");
  std::vector<RegistryProblem> problems;
  const LanguageRegistry whole = LanguageRegistry::Read({packaged_.string()}, &problems);
  const LanguageRegistry chosen = LanguageRegistry::Read({packaged_.string()});
  const LookupCase paths[] = {
      {"a.long", "long"}, {"a.cut", "cut"},     {"Cutfile", nullptr},
      {"a.named", "named"}, {"a.far", nullptr}};
  for (const LanguageRegistry* registry : {&whole, &chosen}) {
    for (const LookupCase& c : paths) {
      const Language* found = registry->ForPath(c.asked);
      EXPECT_EQ(found ? found->name : "none", c.language ? c.language : "none") << c.asked;
    }
  }
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].path, (packaged_ / "cut.stx").string());
  EXPECT_EQ(problems[0].error.line, 5u);
  EXPECT_EQ(problems[1].path, (packaged_ / "far.stx").string());
}

TEST(LanguageRegistry, MissingFoldersLeaveTheBuiltInRows) {
  const LanguageRegistry registry = LanguageRegistry::Read({"/nonexistent/stx", ""});
  EXPECT_EQ(registry.Names(), (std::vector<std::string>{"asm", "cpp", "c"}));
}

}  // namespace
}  // namespace tintra
