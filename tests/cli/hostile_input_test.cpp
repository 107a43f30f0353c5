// tintra-colorize against what a hostile or unlucky user hands it: absurd settings, sources that
// are too large, folders or unreadable, outputs that fail part way, memory that runs out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "cli/convert_file.h"
#include "engine/conversion_settings.h"
#include "engine/messages.h"
#include "engine/source_type.h"
#include "tests/cli/run_program.h"
#include "tests/platform/temp_folder.h"

namespace tintra {
namespace {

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
    const std::string script = limits + " && exec \"$0\" \"$@\" >'" + out + "' 2>'" + err + "'";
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
  EXPECT_EQ(run.err, "tintra-colorize: " + ini + ": TAB_SPACE=2000000000 is more than " + limit +
                         "; " + limit + " is used\n" + "tintra-colorize: " + ini +
                         ": LINE_NUM_INDENT=2147483647 is more than " + limit + "; " + limit +
                         " is used\n");

  // Counts within the limit are used as they are, silently.
  folder_.Write("Tintra.ini", "[MISC]\nTAB_SPACE=40\nLINE_NUM_INDENT=-3\n");
  run = Run({"--dialect", "ubb", "-n", "a.c"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "[color=#808080]1[/color]" + std::string(40, ' ') + "x");
}

TEST_F(HostileInput, SourceLargerThanTheLimitIsRefusedWithoutReadingIt) {
  SparseSource("huge.c", off_t{2} << 30);
  folder_.Write("huge.c.htm", "old content");
  ProgramRun run = Run({"-d", "-o", "huge.c.htm", "huge.c"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, text::ReadError("huge.c") + " (File too large; at most " +
                         std::to_string(tintra::kMaxSourceBytes >> 20) + " MiB are converted)\n");
  EXPECT_EQ(ReadBytes(folder_ / "huge.c.htm"), "old content");
}

TEST_F(HostileInput, StandardInputIsReadUpToTheLimitOnly) {
  testing::RunSetup setup;
  setup.standard_input_file = SparseSource("over.c", tintra::kMaxSourceBytes + 1);
  ProgramRun run = Run({"--type", "c"}, setup);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with(text::ReadError("-") + " (File too large")) << run.err;

  // A file of exactly the limit is converted; its text ends at the first NUL.
  run = Run({SparseSource("limit.c", tintra::kMaxSourceBytes)});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "<font color=#0000FF>int</font>&nbsp;x;");
}

TEST_F(HostileInput, SourcesThatCannotBeReadAreReadErrors) {
  std::filesystem::create_directory(folder_ / "folder.c");
  struct Case {
    std::vector<std::string> arguments;
    std::string shown_name;
    std::string reason;
  };
  const Case cases[] = {
      {{"folder.c"}, "folder.c", "Is a directory"},
      {{"gone/a.c"}, "gone/a.c", "No such file or directory"},
      // Opens, then fails on the first read, like a file on a failing disk.
      {{"--type", "c", "/proc/self/mem"}, "/proc/self/mem", "Input/output error"},
  };
  for (const Case& c : cases) {
    ProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, text::ReadError(c.shown_name) + " (" + c.reason + ")\n");
  }
}

TEST_F(HostileInput, OutputFailingPartWayKeepsTheOldFile) {
  folder_.Write("a.c", std::string(20000, 'x'));
  folder_.Write("a.htm", "old content");
  // A file-size limit of 8 KB makes the write fail part way, as a full disk would.
  ProgramRun run = RunLimited("trap '' XFSZ && ulimit -f 16", {"-d", "-o", "a.htm", "a.c"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, text::CreateFileError("a.htm") + " (File too large)\n");
  EXPECT_EQ(ReadBytes(folder_ / "a.htm"), "old content");
  EXPECT_EQ(folder_.EntryCount(), 5u) << "stx, a.c, a.htm and the shell's .out and .err only";
}

TEST_F(HostileInput, RunningOutOfMemoryFailsThatFileOnlyAndWritesNothing) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs more address space";
  // 4 MB of tabs at 1000 units each would be 24 GB of markup.
  folder_.Write("tabs.c", std::string(4 << 20, '\t'));
  folder_.Write("tabs.c.htm", "old content");
  folder_.Write("b.c", "int b;");
  folder_.Write("Tintra.ini", "[MISC]\nTAB_SPACE=1000\n");
  ProgramRun run = RunLimited("ulimit -v 1000000", {"-q", "tabs.c", "b.c"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "tintra-colorize: not enough memory to convert tabs.c; nothing was written\n");
  EXPECT_EQ(ReadBytes(folder_ / "tabs.c.htm"), "old content");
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
      {{"-o", long_name + ".htm", "a.c"}, 1, text::CreateFileError(long_name + ".htm")},
      {{"--settings", long_name, "a.c"}, 1, text::ReadError(long_name) + " (File name too long)"},
      {{"--stx-dir", long_name, "a.c"}, 0, "c\n" + std::string(text::kSyntaxFileError)},
      {{"--output-dir", long_name, "a.c"}, 1, text::CreateFileError(long_name + "/a.c.htm")},
  };
  for (const Case& c : cases) {
    ProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_TRUE(run.err.starts_with(c.err_start)) << run.err.substr(0, 200);
  }
  // A name that is not UTF-8 is still a name: converted, and titled with its own bytes.
  folder_.Write("\xff\xfe.c", "int x;");
  ProgramRun run = Run({"-d", "\xff\xfe.c"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find(" - [\xff\xfe.c]</title>"), std::string::npos);
}

}  // namespace
}  // namespace tintra
