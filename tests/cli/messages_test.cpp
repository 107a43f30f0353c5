// Every kind of message of tintra-colorize in each language, as a user under that locale reads
// it on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/cli/run_program.h"
#include "tests/platform/temp_folder.h"

namespace tintra {
namespace {

using testing::ProgramRun;
using testing::RunColorize;
using testing::RunSetup;

struct MessageCase {
  std::vector<std::string> arguments;
  int exit_code;
  std::string chinese;  // under the C, C.UTF-8, POSIX and zh_* locales
  std::string english;  // under every other locale
};

class Messages : public ::testing::Test {
 protected:
  Messages() {
    std::filesystem::create_directory(folder_ / "stx");
    folder_.Write("stx/c.stx", "[Keyword]\nint\n");
    folder_.Write("a.c", "int x;");
    folder_.Write("x.txt", "int x;");
    folder_.Write("plain", "");
  }

  ProgramRun RunUnder(const std::map<std::string, std::string>& locale,
                      std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--stx-dir", folder_ / "stx"});
    RunSetup setup;
    setup.working_folder = folder_.Path();
    setup.environment = locale;
    return RunColorize(arguments, setup);
  }

  testing::TempFolder folder_;
};

const std::string kTryChinese = "请尝试执行 \"tintra-colorize --help\" 来获取更多信息。\n";
const std::string kTryEnglish = "Try 'tintra-colorize --help' for more information.\n";

const MessageCase kCases[] = {
    {{"gone.c"},
     1,
     "tintra-colorize: gone.c: 读取 gone.c 文件时出错！ (没有那个文件或目录)\n",
     "tintra-colorize: gone.c: cannot read: No such file or directory\n"},
    {{"x.txt"},
     1,
     "tintra-colorize: x.txt: 很抱歉！本软件的目前版本不支持 *.txt 的文件！\n",
     "tintra-colorize: x.txt: files of type *.txt are not supported (asm, cpp or c)\n"},
    {{"-o", "a.htm", "a.c"},
     0,
     "tintra-colorize: a.htm: 输出文件 a.htm 成功！\n",
     "tintra-colorize: a.htm: written\n"},
    {{"-o", "nowhere/a.htm", "a.c"},
     1,
     "tintra-colorize: nowhere/a.htm: 创建 nowhere/a.htm 文件时出错！ (没有那个文件或目录)\n",
     "tintra-colorize: nowhere/a.htm: cannot write: No such file or directory\n"},
    {{"-o", "a.c", "a.c"},
     1,
     "tintra-colorize: a.c: 输出文件就是源文件本身，未写入任何内容\n",
     "tintra-colorize: a.c: is the source file itself; nothing was written\n"},
    {{"--stx-dir", "none", "a.c"},
     0,
     "tintra-colorize: none/c.stx: 打开stx文件出错！\n",
     "tintra-colorize: none/c.stx: cannot open the syntax file; no word is coloured\n"},
    {{"--settings", "stx", "a.c"},
     1,
     "tintra-colorize: stx: 读取 stx 文件时出错！ (是一个目录)\n",
     "tintra-colorize: stx: cannot read: Is a directory\n"},
    {{"--output-dir", "plain/out", "a.c"},
     1,
     "tintra-colorize: plain/out: 创建文件夹 plain/out 时出错！ (不是目录)\n",
     "tintra-colorize: plain/out: cannot create the folder: Not a directory\n"},
    {{"--bogus", "a.c"},
     2,
     "tintra-colorize: 无法识别的选项 '--bogus'\n" + kTryChinese,
     "tintra-colorize: unrecognized option '--bogus'\n" + kTryEnglish},
    {{"--out", "x", "a.c"},
     2,
     "tintra-colorize: 选项 '--out' 有歧义；可能是：'--output' '--output-dir'\n" + kTryChinese,
     "tintra-colorize: option '--out' is ambiguous; possibilities: '--output' '--output-dir'\n" +
         kTryEnglish},
    {{"a.c", "--type"},
     2,
     "tintra-colorize: 选项 '--type' 需要一个参数\n" + kTryChinese,
     "tintra-colorize: option '--type' requires an argument\n" + kTryEnglish},
    {{"--type", "txt", "a.c"},
     2,
     "tintra-colorize: 未知的类型 'txt'（可用：asm、cpp、c）\n" + kTryChinese,
     "tintra-colorize: unknown type 'txt' (asm, cpp or c)\n" + kTryEnglish},
    {{"-"},
     2,
     "tintra-colorize: 标准输入需要 --type asm|cpp|c\n" + kTryChinese,
     "tintra-colorize: standard input needs --type asm|cpp|c\n" + kTryEnglish},
};

TEST_F(Messages, SpeakTheLanguageOfTheLocale) {
  const std::map<std::string, std::string> chinese_locales[] = {
      {}, {{"LANG", "C"}}, {{"LANG", "C.UTF-8"}}, {{"LC_ALL", "POSIX"}}, {{"LANG", "zh_CN.UTF-8"}}};
  const std::map<std::string, std::string> english_locales[] = {
      {{"LANG", "en_US.UTF-8"}},
      {{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}},
      {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:en"}}};
  for (const MessageCase& c : kCases) {
    for (const auto& locale : chinese_locales) {
      SCOPED_TRACE(::testing::PrintToString(locale));
      std::filesystem::remove(folder_ / "a.htm");
      const ProgramRun run = RunUnder(locale, c.arguments);
      EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
      EXPECT_EQ(run.err, c.chinese);
    }
    for (const auto& locale : english_locales) {
      SCOPED_TRACE(::testing::PrintToString(locale));
      std::filesystem::remove(folder_ / "a.htm");
      const ProgramRun run = RunUnder(locale, c.arguments);
      EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
      EXPECT_EQ(run.err, c.english);
    }
  }
}

}  // namespace
}  // namespace tintra
