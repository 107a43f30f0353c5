// tintra-colorize against what a hostile or unlucky user hands it: absurd settings, sources that
// are too large, folders or unreadable, outputs that fail part way, memory that runs out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "cli/convert_file.h"
#include "engine/conversion_settings.h"
#include "engine/messages.h"
#include "engine/source_type.h"
#include "tests/cli/run_program.h"
#include "tests/platform/temp_folder.h"
#include "tests/platform/unprivileged.h"

namespace tintra {
namespace {

using testing::FileMessage;

using testing::ProgramRun;
using testing::ReadBytes;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

class HostileInput : public ::testing::Test {
 protected:
  HostileInput() {
    std::filesystem::create_directory(folder_ / "stx");
    folder_.Write("stx/c.stx", "[Keyword]\nint\n");
  }

  ProgramRun Run(std::vector<std::string> arguments, testing::RunSetup setup = {}) {
    arguments.insert(arguments.begin(), {"--stx-dir", folder_ / "stx"});
    setup.working_folder = folder_.Path();
    return testing::RunColorize(arguments, setup);
  }

  // The program started by a shell that first runs `limits` (ulimit and trap commands), so a
  // test can take memory or file size away from it.
  ProgramRun RunLimited(const std::string& limits, std::vector<std::string> arguments) {
    const std::string out = folder_ / ".out", err = folder_ / ".err";
    const std::string script = "unset LANGUAGE LC_ALL LC_MESSAGES LANG && " + limits +
                               " && exec \"$0\" \"$@\" >'" + out + "' 2>'" + err + "'";
    std::vector<std::string> all = {"/bin/sh",   "-c",           script, TINTRA_COLORIZE_PATH,
                                    "--stx-dir", folder_ / "stx"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    ProgramRun run;
    pid_t child = ::fork();
    if (child == 0) {
      std::vector<char*> argv;
      for (std::string& argument : all) argv.push_back(argument.data());
      argv.push_back(nullptr);
      if (::chdir(folder_.Path().c_str()) != 0) ::_exit(126);
      ::execv("/bin/sh", argv.data());
      ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    return run;
  }

  // "int x;" followed by a hole of zero bytes up to `size`: large files that take no disk.
  std::string SparseSource(const std::string& name, off_t size) {
    const std::string path = folder_.Write(name, "int x;");
    EXPECT_EQ(::truncate(path.c_str(), size), 0);
    return path;
  }

  testing::TempFolder folder_;
};

TEST_F(HostileInput, HugeCountsInTheSettingsFileConvertAsTheLimitWithAWarning) {
  folder_.Write("a.c", "\tx");
  folder_.Write("Tintra.ini", "[MISC]\nTAB_SPACE=2000000000\nLINE_NUM_INDENT=2147483647\n");
  ProgramRun run = Run({"--dialect", "ubb", "-n", "a.c"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string limit = std::to_string(kMaxCountUnits);
  const std::string spaces(kMaxCountUnits, ' ');
  EXPECT_EQ(run.out, "[color=#808080]1[/color]" + spaces + spaces + "x");
  const std::string ini = folder_ / "Tintra.ini";
  EXPECT_EQ(run.err,
            FileMessage(ini, "TAB_SPACE=2000000000 大于 " + limit + "，按 " + limit + " 处理\n") +
                FileMessage(
                    ini, "LINE_NUM_INDENT=2147483647 大于 " + limit + "，按 " + limit + " 处理\n"));

  // Counts within the limit are used as they are, silently.
  folder_.Write("Tintra.ini", "[MISC]\nTAB_SPACE=40\nLINE_NUM_INDENT=-3\n");
  run = Run({"--dialect", "ubb", "-n", "a.c"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "[color=#808080]1[/color]" + std::string(40, ' ') + "x");
}

// A regular file is mapped rather than read, so its size sets no limit: 2 GB (a hole after
// "int x;", whose text ends at the first NUL) convert at once, without reading the hole.
TEST_F(HostileInput, SourcesOfAnySizeAreMappedNotRead) {
  SparseSource("huge.c", off_t{2} << 30);
  folder_.Write("huge.c.htm", "old content");
  ProgramRun run = Run({"-q", "-o", "huge.c.htm", "huge.c"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadBytes(folder_ / "huge.c.htm"), "<font color=#0000FF>int</font>&nbsp;x;");
}

// A stream on standard input is read up to the limit only; a regular file redirected to it is
// that file, mapped like a named one, so its size sets no limit.
TEST_F(HostileInput, StandardInputIsReadUpToTheLimitOnlyWhenItIsAStream) {
  const std::string converted = "<font color=#0000FF>int</font>&nbsp;x;";
  const std::string too_large =
      FileMessage("-", text::ReadError("-")) + " (文件过大；最多读取 128 MiB（来自流）)\n";
  struct Case {
    const char* name;
    std::string standard_input;
    int exit_code;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"/dev/zero", "/dev/zero", 1, "", too_large},
      {"/dev/null", "/dev/null", 0, "", ""},
      {"a regular file over the limit", SparseSource("over.c", tintra::kMaxSourceBytes + 1), 0,
       converted, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::RunSetup setup;
    setup.standard_input_file = c.standard_input;
    ProgramRun run = Run({"--type", "c"}, setup);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }

  // A file of exactly the limit is converted; its text ends at the first NUL.
  ProgramRun run = Run({SparseSource("limit.c", tintra::kMaxSourceBytes)});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, converted);
}

// A FIFO on standard input is a stream like a pipe; a script that read the first line of a file
// before handing it on has the rest converted, mapped from where the read stopped.
TEST_F(HostileInput, StandardInputIsReadFromWhereItStands) {
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  ProgramRun run = RunLimited("{ printf 'int x;' >fifo & } && exec <fifo", {"--type", "c"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "<font color=#0000FF>int</font>&nbsp;x;");

  std::string rest = "int y;";
  rest.resize(std::size_t{1} << 20, ' ');
  folder_.Write("two.c", "skipped first line\n" + rest);
  run = RunLimited("exec <two.c && read -r first", {"--type", "c"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("<font color=#0000FF>int</font>&nbsp;y;"))
      << run.out.substr(0, 80);
  EXPECT_EQ(run.out.find("skipped"), std::string::npos);
}

TEST_F(HostileInput, SourcesThatCannotBeReadAreReadErrors) {
  std::filesystem::create_directory(folder_ / "folder.c");
  struct Case {
    std::vector<std::string> arguments;
    std::string shown_name;
    std::string reason;
  };
  const Case cases[] = {
      {{"folder.c"}, "folder.c", "是一个目录"},
      {{"gone/a.c"}, "gone/a.c", "没有那个文件或目录"},
      // Opens, then fails on the first read, like a file on a failing disk.
      {{"--type", "c", "/proc/self/mem"}, "/proc/self/mem", "输入/输出错误"},
  };
  for (const Case& c : cases) {
    ProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              FileMessage(c.shown_name, text::ReadError(c.shown_name)) + " (" + c.reason + ")\n");
  }
}

TEST_F(HostileInput, OutputFailingPartWayKeepsTheOldFile) {
  folder_.Write("a.c", std::string(20000, 'x'));
  folder_.Write("a.htm", "old content");
  // A file-size limit of 8 KB makes the write fail part way, as a full disk would.
  ProgramRun run = RunLimited("trap '' XFSZ && ulimit -f 16", {"-d", "-o", "a.htm", "a.c"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, FileMessage("a.htm", text::CreateFileError("a.htm")) + " (文件过大)\n");
  EXPECT_EQ(ReadBytes(folder_ / "a.htm"), "old content");
  EXPECT_EQ(folder_.EntryCount(), 5u) << "stx, a.c, a.htm and the shell's .out and .err only";
}

// Markup far larger than any disk: 4 MB of tabs at 1000 units each would be 24 GB of markup.
// It streams to its file until the file system refuses more (here a file-size limit, as a full
// disk would); that file keeps its old content and the next one converts.
TEST_F(HostileInput, MarkupLargerThanTheDiskFailsThatFileOnly) {
  folder_.Write("tabs.c", std::string(4 << 20, '\t'));
  folder_.Write("tabs.c.htm", "old content");
  folder_.Write("b.c", "int b;");
  folder_.Write("Tintra.ini", "[MISC]\nTAB_SPACE=1000\n");
  ProgramRun run = RunLimited("trap '' XFSZ && ulimit -f 20000", {"-q", "tabs.c", "b.c"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err,
            FileMessage("tabs.c.htm", text::CreateFileError("tabs.c.htm")) + " (文件过大)\n");
  EXPECT_EQ(ReadBytes(folder_ / "tabs.c.htm"), "old content");
  EXPECT_EQ(ReadBytes(folder_ / "b.c.htm"), "<font color=#0000FF>int</font>&nbsp;b;");
}

// Under a file-size limit with nothing to catch the signal it sends, each file that passes the
// limit fails as on a full disk, leaving nothing behind, and the batch goes on.
TEST_F(HostileInput, FileSizeLimitFailsEachFileThatPassesItAndTheBatchGoesOn) {
  folder_.Write("a.c", std::string(20000, 'x'));
  folder_.Write("a.c.htm", "old content");
  folder_.Write("b.c", "int b;");
  folder_.Write("c.c", std::string(30000, 'y'));
  folder_.Write("d.c", "int d;");
  ProgramRun run = RunLimited("ulimit -f 16", {"-q", "-j", "1", "a.c", "b.c", "c.c", "d.c"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, FileMessage("a.c.htm", text::CreateFileError("a.c.htm")) + " (文件过大)\n" +
                         FileMessage("c.c.htm", text::CreateFileError("c.c.htm")) +
                         " (文件过大)\n");
  EXPECT_EQ(ReadBytes(folder_ / "a.c.htm"), "old content");
  EXPECT_EQ(ReadBytes(folder_ / "b.c.htm"), "<font color=#0000FF>int</font>&nbsp;b;");
  EXPECT_EQ(ReadBytes(folder_ / "d.c.htm"), "<font color=#0000FF>int</font>&nbsp;d;");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "c.c.htm"));
  EXPECT_EQ(folder_.EntryCount(), 10u) << "stx, four sources, three pages, .out and .err only";
}

// Another program rewrites the source in place while it is converted: the page would be half
// the old text and half the new, so the file is refused and its old page stays.
TEST_F(HostileInput, SourceRewrittenWhileConvertedIsRefused) {
  const std::string path = folder_.Write("a.c", std::string(64 << 20, 'x'));
  struct Case {
    const char* shown_name;
    std::vector<std::string> arguments;
    std::string standard_input;
  };
  const Case cases[] = {
      {"a.c", {"-q", "a.c"}, "/dev/null"},
      {"-", {"-q", "--type", "c", "-o", "a.c.htm"}, path},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown_name);
    folder_.Write("a.c.htm", "old content");
    std::atomic<bool> done = false;
    std::thread rewriter([&] {
      const int fd = ::open(path.c_str(), O_WRONLY);
      for (long second = 1; !done; ++second) {
        if (::pwrite(fd, second % 2 == 0 ? "x" : "y", 1, 0) != 1) break;
        const timespec times[2] = {{0, UTIME_OMIT}, {second, 0}};
        ::futimens(fd, times);
      }
      ::close(fd);
    });
    testing::RunSetup setup;
    setup.standard_input_file = c.standard_input;
    ProgramRun run = Run(c.arguments, setup);
    done = true;
    rewriter.join();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              FileMessage(c.shown_name, text::ReadError(c.shown_name)) + " (文件在读取时被修改)\n");
    EXPECT_EQ(ReadBytes(folder_ / "a.c.htm"), "old content");
  }
}

// A source with LF line ends is copied to get its CR LF, which can take more memory than there
// is; that file fails, nothing is written for it, and the next one converts.
TEST_F(HostileInput, RunningOutOfMemoryFailsThatFileOnlyAndWritesNothing) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs more address space";
  std::string lines;
  for (int i = 0; i < (40 << 20); ++i) lines += "x\n";
  folder_.Write("lines.c", lines);
  folder_.Write("lines.c.htm", "old content");
  folder_.Write("b.c", "int b;");
  // One job: the stacks of more threads would take the address space first.
  ProgramRun run = RunLimited("ulimit -v 150000", {"-q", "-j", "1", "lines.c", "b.c"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, FileMessage("lines.c", "内存不足，未写入任何内容\n"));
  EXPECT_EQ(ReadBytes(folder_ / "lines.c.htm"), "old content");
  EXPECT_EQ(ReadBytes(folder_ / "b.c.htm"), "<font color=#0000FF>int</font>&nbsp;b;");
}

TEST_F(HostileInput, LongAndBrokenNamesAreReportedNotFatal) {
  folder_.Write("a.c", "int x;");
  const std::string long_name(5000, 'n');
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    std::string err_start;
  };
  const Case cases[] = {
      {{"-o", long_name + ".htm", "a.c"},
       1,
       FileMessage(long_name + ".htm", text::CreateFileError(long_name + ".htm"))},
      {{"--settings", long_name, "a.c"},
       1,
       FileMessage(long_name, text::ReadError(long_name)) + " (文件名过长)"},
      {{"--stx-dir", long_name, "a.c"},
       0,
       FileMessage(long_name + "/c.stx", text::kSyntaxFileError)},
      {{"--output-dir", long_name, "a.c"},
       1,
       FileMessage(long_name, "创建文件夹 " + long_name + " 时出错！ (文件名过长)")},
  };
  for (const Case& c : cases) {
    ProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_TRUE(run.err.starts_with(c.err_start)) << run.err.substr(0, 200);
  }
  // A name that is not UTF-8 is still a name: converted, and titled with what of it the page's
  // GB2312 can hold, the rest replaced visibly.
  folder_.Write("\xff\xfe.c", "int x;");
  ProgramRun run = Run({"-d", "\xff\xfe.c"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find(" - [??.c]</title>"), std::string::npos);
}

// As an ordinary user: a writable page in a folder that takes no new file. Rewriting it in place
// could leave half a page, so it is refused with the reason, and the page stays whole.
TEST_F(HostileInput, OutputInAFolderThatTakesNoNewFileIsRefusedAndKeptWhole) {
  folder_.Write("a.c", "int x;");
  std::filesystem::create_directory(folder_ / "locked");
  const std::string old_page(300000, 'o');
  const std::string page = folder_.Write("locked/a.htm", old_page);
  ASSERT_TRUE(testing::GiveToChecker(page, 0644));
  ASSERT_TRUE(testing::CloseFolderToChecker(folder_ / "locked"));
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
  testing::RunSetup setup;
  setup.unprivileged = true;
  ProgramRun run = Run({"-d", "-o", "locked/a.htm", "a.c"}, setup);
  testing::RestoreFolder(folder_ / "locked");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, FileMessage("locked/a.htm", text::CreateFileError("locked/a.htm")) +
                         " (权限不够；其所在文件夹无法创建新文件，原文件保持不变)\n");
  EXPECT_EQ(ReadBytes(page), old_page);
}

// Settings that are a device, a FIFO (which would block for ever) or far too large are refused
// at once; named on purpose they stop the run, found in the current folder they are told about
// and the defaults are used.
TEST_F(HostileInput, SettingsThatAreNoRegularFileOrTooLargeAreRefusedAtOnce) {
  folder_.Write("a.c", "int x;");
  ASSERT_EQ(::mkfifo((folder_ / "fifo.ini").c_str(), 0600), 0);
  const std::string big = folder_.Write("big.ini", "[MISC]\n");
  ASSERT_EQ(::truncate(big.c_str(), (4 << 20) + 1), 0);
  const std::string here = folder_ / "Tintra.ini";
  const std::string defaults_used = FileMessage(here, "使用默认设置\n");
  const auto read_error = [](const std::string& path) {
    return FileMessage(path, text::ReadError(path));
  };
  struct Case {
    std::string name;
    std::string tintra_ini;  // what Tintra.ini in the current folder links to, "" for none
    std::vector<std::string> arguments;
    int exit_code;
    std::string err;
  };
  const Case cases[] = {
      {"--settings /dev/zero",
       "",
       {"--settings", "/dev/zero", "a.c"},
       1,
       read_error("/dev/zero") + " (不是普通文件)\n"},
      {"--settings FIFO",
       "",
       {"--settings", "fifo.ini", "a.c"},
       1,
       read_error("fifo.ini") + " (不是普通文件)\n"},
      {"--settings too large",
       "",
       {"--settings", "big.ini", "a.c"},
       1,
       read_error("big.ini") + " (文件过大；最多读取 4 MiB)\n"},
      {"Tintra.ini is /dev/zero",
       "/dev/zero",
       {"a.c"},
       0,
       read_error(here) + " (不是普通文件)\n" + defaults_used},
      {"Tintra.ini is a FIFO",
       "fifo.ini",
       {"a.c"},
       0,
       read_error(here) + " (不是普通文件)\n" + defaults_used},
      {"Tintra.ini too large",
       "big.ini",
       {"a.c"},
       0,
       read_error(here) + " (文件过大；最多读取 4 MiB)\n" + defaults_used},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(here);
    if (!c.tintra_ini.empty()) std::filesystem::create_symlink(c.tintra_ini, here);
    ProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, c.exit_code == 0 ? "<font color=#0000FF>int</font>&nbsp;x;" : "");
  }
}

// As an ordinary user: a Tintra.ini here that cannot be read is told about, never passed over.
TEST_F(HostileInput, UnreadableTintraIniIsToldAboutAndTheDefaultsAreUsed) {
  folder_.Write("a.c", "int x;");
  const std::string ini = folder_.Write("Tintra.ini", "[COLORS]\nKeyword=00FF00\n");
  ASSERT_EQ(::chmod(ini.c_str(), 0), 0);
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
  testing::RunSetup setup;
  setup.unprivileged = true;
  ProgramRun run = Run({"a.c"}, setup);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, FileMessage(ini, text::ReadError(ini)) + " (权限不够)\n" +
                         FileMessage(ini, "使用默认设置\n"));
  EXPECT_EQ(run.out, "<font color=#0000FF>int</font>&nbsp;x;");
}

// A syntax file that is a device or a FIFO is not read: the reason is told and the conversion
// goes on without word colours.
TEST_F(HostileInput, SyntaxFilesThatAreNoRegularFileAreRefusedAtOnce) {
  folder_.Write("a.c", "int x;");
  const std::string stx = folder_ / "stx/c.stx";
  for (const char* device : {"/dev/zero", "/dev/urandom", "fifo"}) {
    SCOPED_TRACE(device);
    std::filesystem::remove(stx);
    if (std::string(device) == "fifo") {
      ASSERT_EQ(::mkfifo(stx.c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink(device, stx);
    }
    ProgramRun run = Run({"a.c"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, FileMessage(stx, text::ReadError(stx)) + " (不是普通文件)\n");
    EXPECT_EQ(run.out, "int&nbsp;x;");
  }
}

// The longest name a folder takes is replaced as often as it is written, and a link in the
// output's place is followed to the file it names, which is made if missing.
TEST_F(HostileInput, LongestOutputNamesAndLinksAreWrittenEveryTime) {
  folder_.Write("a.c", "int x;");
  const std::string longest(255, 'n');
  std::filesystem::create_symlink("pages/real.htm", folder_ / "link.htm");
  std::filesystem::create_directory(folder_ / "pages");
  for (const std::string& output : {longest, std::string("link.htm")}) {
    for (int run_number = 1; run_number <= 3; ++run_number) {
      SCOPED_TRACE(output.substr(0, 8) + " run " + std::to_string(run_number));
      ProgramRun run = Run({"-q", "-o", output, "a.c"});
      EXPECT_EQ(run.exit_code, 0);
      EXPECT_EQ(run.err, "");
    }
  }
  EXPECT_EQ(ReadBytes(folder_ / longest), "<font color=#0000FF>int</font>&nbsp;x;");
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "link.htm"));
  EXPECT_EQ(ReadBytes(folder_ / "pages/real.htm"), "<font color=#0000FF>int</font>&nbsp;x;");
}

}  // namespace
}  // namespace tintra
