// tintra-colorize run as a program: files and pipes in, markup and messages out.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <functional>

#include "engine/colorizer.h"
#include "engine/html_document.h"
#include "engine/language_section.h"
#include "engine/messages.h"
#include "engine/syntax_file.h"
#include "tests/cli/run_program.h"
#include "tests/platform/temp_folder.h"

namespace tintra {
namespace {

using namespace std::string_literals;
using testing::FileMessage;
using testing::ProgramRun;
using testing::ReadBytes;
using testing::RunColorize;
using testing::RunSetup;

constexpr char kCppSyntax[] = "[Keyword]\nint\nreturn\n[Macro]\n#include\n";
constexpr char kAsmSyntax[] = "[Keyword]\nmov\n[Register]\neax\n";
constexpr char kCppSource[] = "#include <x>\r\nint main() { // hi\r\n  return \"s\";\r\n}\r\n";
constexpr char kAsmSource[] = "mov eax, 1 ; load\r\n";

const std::string kKeywordColor = FormatColor(ConversionSettings{}.m_clrKeyword);
const std::string kCommentColor = FormatColor(ConversionSettings{}.m_clrComment);

class ColorizeProgram : public ::testing::Test {
 protected:
  ColorizeProgram() {
    std::filesystem::create_directory(folder_ / "stx");
    folder_.Write("stx/cpp.stx", kCppSyntax);
    folder_.Write("stx/c.stx", kCppSyntax);
    folder_.Write("stx/asm.stx", kAsmSyntax);
  }

  // Every run works in the test's folder with the test's own syntax files.
  ProgramRun Run(std::vector<std::string> arguments, RunSetup setup = {}) {
    arguments.insert(arguments.begin(), {"--stx-dir", folder_ / "stx"});
    if (setup.working_folder.empty()) setup.working_folder = folder_.Path();
    return RunColorize(arguments, setup);
  }

  // What the engine makes of the text with the fixture's word lists.
  std::string ExpectedMarkup(std::string_view syntax, std::string_view text, bool asm_source,
                             ColorizeOptions options = {}) {
    SyntaxTables tables = ParseSyntaxText(syntax);
    return Colorize(asm_source ? SourceKind::Asm : SourceKind::Cpp, text, ConversionSettings{},
                    options, tables);
  }

  testing::TempFolder folder_;
};

TEST_F(ColorizeProgram, FileToDocument) {
  folder_.Write("a.cpp", kCppSource);
  const std::string output = folder_ / "a.cpp.htm";
  ProgramRun run = Run({"--document", "-o", output, "a.cpp"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, FileMessage(output, text::OutputSucceeded(output)) + "\n");
  std::string document = ReadBytes(output);
  EXPECT_TRUE(document.starts_with("<html>\r\n<title>")) << document;
  EXPECT_TRUE(document.ends_with("</body>\r\n</html>")) << document;
  EXPECT_EQ(document, BuildHtmlDocument(output, ExpectedMarkup(kCppSyntax, kCppSource, false)));
  EXPECT_NE(document.find(kKeywordColor), std::string::npos);
}

TEST_F(ColorizeProgram, DocumentTitleNamesTheOutputInTheDocumentsCodePage) {
  folder_.Write("a.c", "int x;");
  ProgramRun run = Run({"-d", "-q", "-o", "输出.htm", "a.c"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(ReadBytes(folder_ / "输出.htm").find(" - [\xCA\xE4\xB3\xF6.htm]</title>"),
            std::string::npos);
  // To standard output the title names the source file.
  run = Run({"-d", "a.c"});
  EXPECT_NE(run.out.find(" - [a.c]</title>"), std::string::npos) << run.out;
}

TEST_F(ColorizeProgram, StandardInputWithTypeGivesExactlyTheMarkup) {
  const std::string input = folder_.Write("in.asm", kAsmSource);
  RunSetup setup;
  setup.standard_input_file = input;
  ProgramRun run = Run({"--type", "ASM", "--line-numbers", "--dialect", "UBB", "-"}, setup);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, ExpectedMarkup(kAsmSyntax, kAsmSource, true, {MarkupDialect::UBB, true}));
  EXPECT_NE(run.out.find("[color="), std::string::npos);

  // No FILE at all reads standard input too.
  run = Run({"--type", "c"}, setup);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, ExpectedMarkup(kCppSyntax, kAsmSource, false));
}

TEST_F(ColorizeProgram, StandardInputNeedsAType) {
  ProgramRun run = Run({"-"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("--type"), std::string::npos) << run.err;
}

TEST_F(ColorizeProgram, TextEndsAtItsFirstNulByte) {
  folder_.Write("nul.c", "int a; // one\0int b;"s);
  ProgramRun run = Run({"nul.c"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, ExpectedMarkup(kCppSyntax, "int a; // one", false));
}

TEST_F(ColorizeProgram, MissingFileReportsTheReadErrorEvenWithAnUnsupportedExtension) {
  for (const char* name : {"missing.c", "missing.txt"}) {
    ProgramRun run = Run({name});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, FileMessage(name, text::ReadError(name)) + " (没有那个文件或目录)\n");
  }
}

TEST_F(ColorizeProgram, TypeComesFromTheExtensionAsTyped) {
  folder_.Write("x.txt", "int x;");
  folder_.Write("my.dir.c", "");
  std::filesystem::create_directory(folder_ / "my.dir");
  folder_.Write("my.dir/file", "int x;");
  folder_.Write("X.CPP", "int x;");

  ProgramRun run = Run({"x.txt"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, FileMessage("x.txt", text::UnsupportedType("txt")) + "\n");
  run = Run({"my.dir/file"});
  EXPECT_EQ(run.err, FileMessage("my.dir/file", text::UnsupportedType("dir/file")) + "\n");
  run = Run({"X.CPP"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find(kKeywordColor), std::string::npos) << "CPP finds cpp.stx";
  // --type overrides the extension.
  run = Run({"--type", "c", "x.txt"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

TEST_F(ColorizeProgram, MissingSyntaxFolderIsReportedAndTheConversionGoesOn) {
  folder_.Write("a.Cpp", kCppSource);
  ProgramRun run = RunColorize({"--stx-dir", folder_ / "nowhere", folder_ / "a.Cpp"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, FileMessage(folder_ / "nowhere/cpp.stx", text::kSyntaxFileError) + "\n");
  EXPECT_EQ(run.out, ExpectedMarkup("", kCppSource, false));
  EXPECT_NE(run.out.find(kCommentColor), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(kKeywordColor), std::string::npos) << run.out;
}

TEST_F(ColorizeProgram, SyntaxFilesBesideTheProgramAreFoundFromAnyFolder) {
  folder_.Write("a.c", "int x;");
  RunSetup setup;
  setup.working_folder = "/";
  ProgramRun run = RunColorize({folder_ / "a.c"}, setup);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "") << "the build puts stx/ beside the program";
}

TEST_F(ColorizeProgram, UnwritableOutputFailsWithoutSuccessMessage) {
  folder_.Write("a.c", "int x;");
  folder_.Write("old.htm", "old content");
  std::filesystem::create_directory(folder_ / "folder");
  const std::string targets[] = {"/dev/full", folder_ / "missing/out.htm", folder_ / "folder",
                                 folder_ / "old.htm/out.htm", ""};
  for (const std::string& target : targets) {
    ProgramRun run = Run({"--document", "-o", target, "a.c"});
    EXPECT_EQ(run.exit_code, 1) << target;
    EXPECT_TRUE(run.err.starts_with(FileMessage(target, text::CreateFileError(target)))) << run.err;
    EXPECT_EQ(run.err.find("成功"), std::string::npos) << run.err;
  }
  EXPECT_EQ(ReadBytes(folder_ / "old.htm"), "old content");
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "folder"));
}

TEST_F(ColorizeProgram, OutputThatIsTheInputIsRefused) {
  const std::string source = folder_.Write("a.c", "int x;");
  const std::string link = folder_ / "link.c";
  std::filesystem::create_symlink(source, link);
  for (const std::string& output : {"a.c"s, "./a.c"s, source, link}) {
    ProgramRun run = Run({"-o", output, "a.c"});
    EXPECT_EQ(run.exit_code, 1) << output;
    EXPECT_EQ(run.err, FileMessage(output, "输出文件就是源文件本身，未写入任何内容\n"));
  }
  RunSetup setup;
  setup.standard_input_file = source;
  ProgramRun run = Run({"--type", "c", "-o", "a.c"}, setup);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(ReadBytes(source), "int x;");
}

TEST_F(ColorizeProgram, SeveralFilesGoBesideThemselvesAndOneFailureStopsNothing) {
  folder_.Write("a.c", "int a;");
  folder_.Write("b.asm", kAsmSource);
  ProgramRun run = Run({"a.c", "missing.c", "b.asm", "--dialect", "ubb"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadBytes(folder_ / "a.c.ubb"),
            ExpectedMarkup(kCppSyntax, "int a;", false, {MarkupDialect::UBB}));
  EXPECT_EQ(ReadBytes(folder_ / "b.asm.ubb"),
            ExpectedMarkup(kAsmSyntax, kAsmSource, true, {MarkupDialect::UBB}));
  EXPECT_NE(run.err.find(FileMessage("missing.c", text::ReadError("missing.c"))), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(FileMessage("a.c.ubb", text::OutputSucceeded("a.c.ubb"))),
            std::string::npos)
      << run.err;
}

TEST_F(ColorizeProgram, OutputFolderTakesTheFileNames) {
  std::filesystem::create_directories(folder_ / "src/one");
  std::filesystem::create_directories(folder_ / "src/two");
  std::filesystem::create_directory(folder_ / "out");
  folder_.Write("src/one/a.c", "int a;");
  folder_.Write("src/two/a.c", "int b;");
  folder_.Write("src/b.c", "int c;");
  ProgramRun run = Run({"--output-dir", "out", "-d", "src/one/a.c", "src/b.c", "src/two/a.c"});
  EXPECT_EQ(run.exit_code, 1) << "the second a.c would overwrite the first";
  EXPECT_NE(ReadBytes(folder_ / "out/a.c.htm").find("int"), std::string::npos);
  EXPECT_NE(ReadBytes(folder_ / "out/b.c.htm").find("int"), std::string::npos);
  EXPECT_NE(
      run.err.find(FileMessage("src/two/a.c", "已跳过：out/a.c.htm 已是前面某个文件的输出\n")),
      std::string::npos)
      << run.err;
}

// The output folder and those above it are made when missing; one that exists is used as it is.
TEST_F(ColorizeProgram, OutputFolderIsMadeWhenMissing) {
  folder_.Write("a.c", "int a;");
  folder_.Write("b.asm", kAsmSource);
  for (const char* output_dir : {"out/", "deep/er/out", "deep/er/out"}) {
    ProgramRun run = Run({"-q", "--output-dir", output_dir, "a.c", "b.asm"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string folder = folder_ / output_dir;
    EXPECT_EQ(ReadBytes(folder + "/a.c.htm"), ExpectedMarkup(kCppSyntax, "int a;", false));
    EXPECT_EQ(ReadBytes(folder + "/b.asm.htm"), ExpectedMarkup(kAsmSyntax, kAsmSource, true));
  }
  // A file where the folder should be stops the run before any conversion.
  ProgramRun run = Run({"--output-dir", "a.c/out", "b.asm"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, FileMessage("a.c/out", "创建文件夹 a.c/out 时出错！ (不是目录)\n"));
  EXPECT_EQ(ReadBytes(folder_ / "a.c"), "int a;");
}

TEST_F(ColorizeProgram, SettingsComeFromTheNamedFileOrTintraIniHereAndAreNeverWritten) {
  folder_.Write("a.c", "int x;");
  folder_.Write("mine.ini", "[COLORS]\nKeyword=0000ff\n");
  ProgramRun run = Run({"--settings", "mine.ini", "a.c"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("#FF0000"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Tintra.ini"));

  folder_.Write("Tintra.ini", "[colors]\nkeyword=00ff00\n");
  run = Run({"a.c"});
  EXPECT_NE(run.out.find("#00FF00"), std::string::npos) << run.out;
  EXPECT_EQ(ReadBytes(folder_ / "Tintra.ini"), "[colors]\nkeyword=00ff00\n");

  run = Run({"--settings", "absent.ini", "a.c"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("absent.ini"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST_F(ColorizeProgram, OddArgumentsDoNotCrash) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
  };
  const Case cases[] = {
      {{""}, 1},
      {{std::string(100000, 'a') + ".c"}, 1},
      {{"\xff\xfe\x80.c"}, 1},
      {{"--type", "\xff"}, 2},
      {{"--type"}, 2},
      {{"--dialect", ""}, 2},
      {{"--bogus", "a.c"}, 2},
      {{"--document", "--dialect", "ubb", "a.c"}, 2},
      {{"-o", "x", "a.c", "b.c"}, 2},
      {{"--output-dir", "", "a.c"}, 2},
      {{"-", "a.c", "--type", "c"}, 2},
  };
  for (const Case& c : cases) {
    ProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_FALSE(run.err.empty());
    EXPECT_EQ(run.out, "");
  }
  EXPECT_NE(Run({""}).err.find(text::kNoSourceFile), std::string::npos);
}

TEST_F(ColorizeProgram, ClosedStandardStreamsGiveCleanErrors) {
  RunSetup closed_input;
  closed_input.close_standard_input = true;
  ProgramRun run = Run({"--type", "c", "-"}, closed_input);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, FileMessage("-", text::ReadError("-")) + " (错误的文件描述符)\n");

  folder_.Write("a.c", "int x;");
  RunSetup closed_output;
  closed_output.close_standard_output = true;
  run = Run({"a.c"}, closed_output);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, FileMessage("标准输出", "写入时出错！ (错误的文件描述符)\n"));

  // Whatever was meant for a closed standard output is an error, never a silent success.
  const std::vector<std::string> meant_for_standard_output[] = {
      {"-o", "/dev/stdout", "a.c"}, {"-o", "/dev/fd/1", "-d", "a.c"}, {"--help"}, {"--version"}};
  for (const auto& arguments : meant_for_standard_output) {
    run = Run(arguments, closed_output);
    EXPECT_EQ(run.exit_code, 1) << arguments[0];
    EXPECT_EQ(run.err, FileMessage("标准输出", "写入时出错！ (错误的文件描述符)\n"));
  }
}

// A standard output that refuses what is written (a full disk) is reported and fails the run.
TEST_F(ColorizeProgram, FailingStandardOutputIsAnError) {
  folder_.Write("a.c", "int x;");
  const std::string err = folder_ / "err.txt";
  const std::string program = TINTRA_COLORIZE_PATH;
  const std::string commands[] = {"--help", "--version", "--stx-dir stx a.c"};
  for (const std::string& command : commands) {
    const std::string line = "cd '" + folder_.Path() +
                             "' && env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE '" + program +
                             "' " + command + " >/dev/full 2>err.txt";
    const int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 1) << command;
    EXPECT_EQ(ReadBytes(err), FileMessage("标准输出", "写入时出错！ (设备上没有空间)\n"));
  }
}

// How sources are read: judged by default, else as --encoding or Tintra.ini's Source_Encoding
// says, the option first.
TEST_F(ColorizeProgram, EncodingComesFromTheOptionOrTheSettingsFile) {
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> options;
    std::string tintra_ini;  // empty: none
    std::string charset;
  };
  const std::string study = "// \xD1\xA7\xCF\xB0\n";  // 学习 in GB2312, valid UTF-8 too
  const std::string cafe = "// caf\xC3\xA9\n";
  const Case cases[] = {
      {"JudgedGb2312", study, {}, "", "gb2312"},
      {"JudgedUtf8", cafe, {}, "", "utf-8"},
      {"OptionUtf8", study, {"--encoding", "utf-8"}, "", "utf-8"},
      {"OptionGbk", cafe, {"--encoding=GBK"}, "", "gb2312"},
      {"SettingsUtf8", study, {}, "[MISC]\nSource_Encoding=utf-8\n", "utf-8"},
      {"OptionOverSettings",
       study,
       {"--encoding", "gbk"},
       "[MISC]\nSource_Encoding=utf-8\n",
       "gb2312"},
      {"AutoOptionLeavesTheSettings",
       cafe,
       {"--encoding", "auto"},
       "[MISC]\nSource_Encoding=gbk\n",
       "gb2312"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder_ / "Tintra.ini");
    if (!c.tintra_ini.empty()) folder_.Write("Tintra.ini", c.tintra_ini);
    folder_.Write("a.c", c.source);
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"-d", "a.c"});
    const ProgramRun run = Run(arguments);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("charset=" + c.charset + "\""), std::string::npos) << run.out;
  }
  const ProgramRun run = Run({"--encoding", "latin1", "a.c"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("未知的编码 'latin1'"), std::string::npos) << run.err;
}

// A settings file saved with a byte-order mark, in the current folder or named, is read as its
// text says.
TEST_F(ColorizeProgram, SettingsFilesWithAByteOrderMarkAreRead) {
  using namespace std::string_literals;
  folder_.Write("a.c", "int x;");
  const std::string forms[] = {
      "\xEF\xBB\xBF[COLORS]\r\nKeyword=00ff00\r\n",
      "\xFF\xFE[\0C\0O\0L\0O\0R\0S\0]\0\n\0K\0e\0y\0w\0o\0r\0d\0=\0"
      "0\0000\0f\0f\0000\0000\0"s,
      "\xFE\xFF\0[\0C\0O\0L\0O\0R\0S\0]\0\n\0K\0e\0y\0w\0o\0r\0d\0="
      "\0000\0000\0f\0f\0000\0000"s,
  };
  for (const std::string& form : forms) {
    folder_.Write("Tintra.ini", form);
    folder_.Write("mine.ini", form);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"a.c"}, {"--settings", "mine.ini", "a.c"}}) {
      const ProgramRun run = Run(arguments);
      ASSERT_EQ(run.exit_code, 0) << run.err;
      EXPECT_NE(run.out.find("#00FF00"), std::string::npos) << run.out;
    }
    EXPECT_EQ(ReadBytes(folder_ / "Tintra.ini"), form) << "never written";
  }
}

TEST_F(ColorizeProgram, HelpAndVersion) {
  ProgramRun run = Run({"--help"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.out.starts_with("Usage: tintra-colorize")) << run.out;
  run = Run({"--version"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "tintra-colorize 0.35\n");
}

// Files and pipes of this system end lines with LF: they convert as their CR LF form would, and
// a UTF-8 source gets a UTF-8 page.
struct EdgeCase {
  const char* name;
  std::string source;       // as stored in the file
  std::string engine_text;  // what the engine must have been given
  TextEncoding encoding;
};

TEST_F(ColorizeProgram, FilesAndPipesReachTheEngineWithCrLfLinesAndTheirEncoding) {
  const EdgeCase cases[] = {
      {"lf", "int a; // x\nint b;\n", "int a; // x\r\nint b;\r\n", TextEncoding::CodePage},
      {"crlf", kCppSource, kCppSource, TextEncoding::CodePage},
      {"gbk", "// \xB4\xFA\x81[\n", "// \xB4\xFA\x81[\r\n", TextEncoding::CodePage},
      {"utf8", "// \xE4\xB8\xAD\nint x;", "// \xE4\xB8\xAD\r\nint x;", TextEncoding::Utf8},
      {"bom", "\xEF\xBB\xBFint\n", "int\r\n", TextEncoding::Utf8},
      // Old Mac files end their lines with a lone CR.
      {"cr", "int a; // x\rint b;\r", "int a; // x\r\nint b;\r\n", TextEncoding::CodePage},
      // 学习 in GB2312 is valid UTF-8 too ("ѧϰ"), and stays Chinese.
      {"gb2312_valid_utf8", "// \xD1\xA7\xCF\xB0\n", "// \xD1\xA7\xCF\xB0\r\n",
       TextEncoding::CodePage},
      {"accented_utf8", "// caf\xC3\xA9\n", "// caf\xC3\xA9\r\n", TextEncoding::Utf8},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string(c.name) + ".c";
    folder_.Write(name, c.source);
    const std::string output = folder_ / (name + ".htm");
    ProgramRun run = Run({"--document", "--line-numbers", "-q", "-o", output, name});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ColorizeOptions options{MarkupDialect::HTML, true, c.encoding};
    EXPECT_EQ(ReadBytes(output),
              BuildHtmlDocument(output, ExpectedMarkup(kCppSyntax, c.engine_text, false, options),
                                c.encoding));
    options = {MarkupDialect::UBB, false, c.encoding};
    RunSetup pipe;
    pipe.standard_input_file = folder_ / name;
    run = Run({"--type", "c", "--dialect", "ubb", "-"}, pipe);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, ExpectedMarkup(kCppSyntax, c.engine_text, false, options));
  }
}

// The C family's file names convert with the C++ rules and cpp.stx, the assembly ones with
// asm.stx; the messages keep the extension as typed.
TEST_F(ColorizeProgram, TheCFamilyExtensionsConvert) {
  struct FamilyCase {
    const char* file;
    bool assembly;
  };
  const FamilyCase cases[] = {
      {"a.h", false},   {"a.hh", false},  {"a.hpp", false}, {"a.hxx", false}, {"a.h++", false},
      {"a.inl", false}, {"a.ipp", false}, {"a.tpp", false}, {"a.cc", false},  {"a.cxx", false},
      {"a.c++", false}, {"a.cp", false},  {"a.HPP", false}, {"a.s", true},    {"a.S", true},
      {"a.inc", true},  {"a.nasm", true},
  };
  const std::string asm_source = "mov eax, 1 ; \"one\"\r\n";
  for (const FamilyCase& c : cases) {
    folder_.Write(c.file, c.assembly ? asm_source : std::string(kCppSource));
    const ProgramRun run = Run({"-o", "-", c.file});
    EXPECT_EQ(run.exit_code, 0) << c.file << ": " << run.err;
    EXPECT_EQ(run.out, c.assembly ? ExpectedMarkup(kAsmSyntax, asm_source, true)
                                  : ExpectedMarkup(kCppSyntax, kCppSource, false))
        << c.file;
  }
  // --type takes an extension too.
  folder_.Write("snippet", kCppSource);
  EXPECT_EQ(Run({"--type", "hpp", "-o", "-", "snippet"}).out,
            ExpectedMarkup(kCppSyntax, kCppSource, false));
}

// A language of the user's own folder, and a user file in place of a packaged one.
TEST_F(ColorizeProgram, TheUserFolderAddsAndReplacesLanguages) {
  std::filesystem::create_directories(folder_ / "data/tintra/stx");
  folder_.Write("stx/note.stx", "[Language]\nLabel=Note\nExtensions=note\nLineComment=#\n");
  folder_.Write("data/tintra/stx/note.stx",
                "[Language]\nLabel=Note\nExtensions=note\nLineComment=%\n[Keyword]\nsee\n");
  folder_.Write("data/tintra/stx/cpp.stx", "[Keyword]\nmain\n");
  folder_.Write("a.note", "see # x % y");
  folder_.Write("a.cpp", "int main");
  RunSetup setup;
  setup.environment = {{"XDG_DATA_HOME", folder_ / "data"}};
  ProgramRun run = Run({"-o", "-", "a.note"}, setup);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "<font color=" + FormatColor(ConversionSettings{}.m_clrKeyword) +
                         ">see</font>&nbsp;#&nbsp;x&nbsp;<font color=" +
                         FormatColor(ConversionSettings{}.m_clrComment) + ">%&nbsp;y</font>");
  run = Run({"-o", "-", "a.cpp"}, setup);
  EXPECT_EQ(run.out, ExpectedMarkup("[Keyword]\nmain\n", "int main", false));
  run = Run({"--list-types"}, setup);
  EXPECT_EQ(run.out, "asm\ncpp\nc\nnote\n");
  // Without the user folder the packaged file's rules hold.
  setup.environment = {{"XDG_DATA_HOME", folder_ / "elsewhere"}};
  run = Run({"-o", "-", "a.note"}, setup);
  EXPECT_EQ(run.out, "see&nbsp;<font color=" + FormatColor(ConversionSettings{}.m_clrComment) +
                         ">#&nbsp;x&nbsp;%&nbsp;y</font>");
}

// How often each folder was opened, as inotify saw it, while `run` ran: a folder read for the
// registry is opened once per reading.
std::vector<int> FolderOpenings(const std::vector<std::string>& folders,
                                const std::function<void()>& run) {
  const int watcher = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  std::vector<int> watches;
  for (const std::string& folder : folders) {
    watches.push_back(::inotify_add_watch(watcher, folder.c_str(), IN_OPEN));
  }
  run();
  std::vector<int> openings(folders.size(), 0);
  alignas(inotify_event) char buffer[64 * 1024];
  for (ssize_t got; (got = ::read(watcher, buffer, sizeof buffer)) > 0;) {
    for (char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      const bool folder_itself = event->len == 0 && (event->mask & IN_ISDIR) != 0;
      for (std::size_t i = 0; i < watches.size(); ++i) {
        if (folder_itself && event->wd == watches[i]) ++openings[i];
      }
      at += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watcher);
  return openings;
}

// A --type that names a data language is judged against the registry, and that registry is
// the one the conversion uses: neither folder is read a second time.
TEST_F(ColorizeProgram, ATypedDataLanguageReadsEachFolderOnce) {
  std::filesystem::create_directories(folder_ / "data/tintra/stx");
  folder_.Write("stx/note.stx", "[Language]\nLabel=Note\nExtensions=note\n[Keyword]\nsee\n");
  folder_.Write("data/tintra/stx/other.stx", "[Language]\nLabel=Other\nExtensions=other\n");
  folder_.Write("a.txt", "see");
  RunSetup setup;
  setup.environment = {{"XDG_DATA_HOME", folder_ / "data"}};
  ProgramRun run;
  const std::vector<int> openings =
      FolderOpenings({folder_ / "stx", folder_ / "data/tintra/stx"}, [&] {
        run = Run({"--type", "note", "-o", "-", "a.txt"}, setup);
      });
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "<font color=" + kKeywordColor + ">see</font>");
  EXPECT_EQ(openings, (std::vector<int>{1, 1}));
}

// A user file of a language's name that is no regular file, or cannot be read, leaves the
// packaged language in place, for the registry and the conversion alike; one that cannot be
// read is told of with its reason.
TEST_F(ColorizeProgram, AUserFileThatCannotCountLeavesThePackagedLanguage) {
  const std::string user_file = folder_ / "data/tintra/stx/note.stx";
  folder_.Write("stx/note.stx", "[Language]\nLabel=Note\nExtensions=note\nLineComment=#\n");
  folder_.Write("a.note", "x # y");
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
  struct Case {
    const char* form;
    std::string err;
  };
  const Case cases[] = {
      {"folder", ""},
      {"fifo", ""},
      {"unreadable", FileMessage(user_file, text::ReadError(user_file)) + " (权限不够)\n"},
  };
  RunSetup setup;
  setup.environment = {{"XDG_DATA_HOME", folder_ / "data"}};
  setup.unprivileged = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    std::filesystem::remove_all(folder_ / "data");
    std::filesystem::create_directories(folder_ / "data/tintra/stx");
    const std::string form = c.form;
    if (form == "folder") {
      std::filesystem::create_directory(user_file);
    } else if (form == "fifo") {
      ASSERT_EQ(::mkfifo(user_file.c_str(), 0644), 0);
    } else {
      folder_.Write("data/tintra/stx/note.stx",
                    "[Language]\nLabel=Mine\nExtensions=mine\nLineComment=%\n");
      ASSERT_EQ(::chmod(user_file.c_str(), 0), 0);
    }
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-o", "-", "a.note"},
          std::vector<std::string>{"--type", "note", "-o", "-", "a.note"}}) {
      const ProgramRun run = Run(arguments, setup);
      EXPECT_EQ(run.exit_code, 0) << run.err;
      EXPECT_EQ(run.err, c.err);
      EXPECT_EQ(run.out, "x&nbsp;<font color=" + kCommentColor + ">#&nbsp;y</font>");
    }
    EXPECT_EQ(Run({"--list-types"}, setup).out, "asm\ncpp\nc\nnote\n");
  }
}

// A data language's syntax file is the one the registry read, whatever the case of its name.
TEST_F(ColorizeProgram, AMixedCaseSyntaxFileIsTheOneConverted) {
  folder_.Write("stx/MyLang.stx",
                "[Language]\nLabel=Mine\nExtensions=mine\nLineComment=#\n"
                "[Keyword]\nsee\n");
  folder_.Write("a.mine", "see # y");
  RunSetup setup;
  setup.environment = {{"XDG_DATA_HOME", folder_ / "nothing"}};
  EXPECT_EQ(Run({"--list-types"}, setup).out, "asm\ncpp\nc\nMyLang\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-o", "-", "a.mine"},
        std::vector<std::string>{"--type", "MyLang", "-o", "-", "a.mine"}}) {
    const ProgramRun run = Run(arguments, setup);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "<font color=" + kKeywordColor +
                           ">see</font>&nbsp;<font color=" + kCommentColor + ">#&nbsp;y</font>");
  }
}

// A head beyond its bound before the first word list is a broken section: named with its file
// and line, the text converts as plain text, and the other languages are not slowed by it.
TEST_F(ColorizeProgram, AnOverlongHeadIsABrokenSection) {
  folder_.Write("stx/huge.stx", "[Language]\nLabel=Huge\nExtensions=huge\nLineComment=#\n; " +
                                    std::string(kMaxLanguageHeadBytes, 'x') + "\n[Keyword]\nsee\n");
  folder_.Write("stx/note.stx", "[Language]\nLabel=Note\nExtensions=note\nLineComment=#\n");
  folder_.Write("a.huge", "see # y");
  folder_.Write("a.note", "x # y");
  RunSetup setup;
  setup.environment = {{"XDG_DATA_HOME", folder_ / "nothing"}};
  ProgramRun run = Run({"-o", "-", "a.huge"}, setup);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err,
            "tintra-colorize: " + (folder_ / "stx/huge.stx") +
                ":5: the part before the first word list is longer than 64 KiB，按纯文本转换\n");
  EXPECT_EQ(run.out, "see&nbsp;#&nbsp;y");
  run = Run({"-o", "-", "a.note"}, setup);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "x&nbsp;<font color=" + kCommentColor + ">#&nbsp;y</font>");
}

// Two languages that take one extension or file name: the one whose name sorts first has it,
// in whichever folder either lies, every time; a file name counts before an extension.
TEST_F(ColorizeProgram, TwoLanguagesTakingOneNameGoByTheOrderOfTheirNames) {
  std::filesystem::create_directories(folder_ / "data/tintra/stx");
  const std::string hash = "[Language]\nLabel=Hash\nExtensions=dup\nLineComment=#\n";
  const std::string percent =
      "[Language]\nLabel=Percent\nExtensions=dup\nFileNames=x.dup\nLineComment=%\n";
  struct Case {
    const char* packaged;  // the file in stx/, then the one in the user's folder
    const char* user;
    const char* source;
    const char* comment;  // the marker that colours
  };
  const Case cases[] = {
      {"aaa.stx", "zed.stx", "a.dup", "#"},
      {"zed.stx", "aaa.stx", "a.dup", "%"},
      {"aaa.stx", "zed.stx", "x.dup", "%"},
  };
  folder_.Write("a.dup", "# h % p");
  folder_.Write("x.dup", "# h % p");
  RunSetup setup;
  setup.environment = {{"XDG_DATA_HOME", folder_ / "data"}};
  for (const Case& c : cases) {
    folder_.Write(std::string("stx/") + c.packaged, hash);
    folder_.Write(std::string("data/tintra/stx/") + c.user, percent);
    for (int again = 0; again < 2; ++again) {
      const ProgramRun run = Run({"-o", "-", c.source}, setup);
      EXPECT_EQ(run.exit_code, 0) << run.err;
      EXPECT_NE(run.out.find(kCommentColor + ">" + c.comment), std::string::npos)
          << c.packaged << " " << c.user << " " << c.source << ": " << run.out;
    }
    std::filesystem::remove(folder_ / (std::string("stx/") + c.packaged));
    std::filesystem::remove(folder_ / (std::string("data/tintra/stx/") + c.user));
  }
}

// A script without an extension is known by the interpreter of its first line.
TEST_F(ColorizeProgram, AScriptIsKnownByItsFirstLine) {
  folder_.Write("stx/note.stx", "[Language]\nLabel=Note\nExtensions=note\nLineComment=#\n");
  folder_.Write("tidy", "#!/usr/bin/env note2\nx # y\n");
  folder_.Write("plain", "x # y\n");
  RunSetup setup;
  setup.environment = {{"XDG_DATA_HOME", folder_ / "nothing"}};
  ProgramRun run = Run({"-o", "-", "tidy"}, setup);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("x&nbsp;<font color=" + kCommentColor + ">#&nbsp;y</font>"),
            std::string::npos)
      << run.out;
  run = Run({"-o", "-", "plain"}, setup);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("*.plain"), std::string::npos) << run.err;
  // The type given wins over the first line.
  run = Run({"--type", "c", "-o", "-", "tidy"}, setup);
  EXPECT_EQ(run.out.find(kCommentColor + ">#"), std::string::npos) << run.out;
}

// A section that breaks the format names its file and line; the text converts as plain text.
TEST_F(ColorizeProgram, ABrokenLanguageSectionIsReportedAndConvertsAsPlainText) {
  folder_.Write("stx/note.stx",
                "; a note\n[Language]\nLabel=Note\nExtensions=note\nColour=red\n[Keyword]\nsee\n");
  folder_.Write("a.note", "see # x\n");
  RunSetup setup;
  setup.environment = {{"XDG_DATA_HOME", folder_ / "nothing"}};
  const ProgramRun run = Run({"-n", "-o", "-", "a.note"}, setup);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(
      run.err.find("tintra-colorize: " + (folder_ / "stx/note.stx") + ":5: unknown key \"Colour\""),
      std::string::npos)
      << run.err;
  EXPECT_EQ(run.out.find(kKeywordColor), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("see&nbsp;#&nbsp;x"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1</font>"), std::string::npos) << "line numbers stay: " << run.out;
}

}  // namespace
}  // namespace tintra
