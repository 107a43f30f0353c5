// Many FILEs in one run: converted at once, yet messages and results as if one after the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "tests/cli/run_program.h"
#include "tests/platform/temp_folder.h"

namespace tintra {
namespace {

using testing::ProgramRun;
using testing::ReadBytes;
using testing::RunColorize;
using testing::RunSetup;

constexpr char kSyntax[] = "[Keyword]\nint\nmov\n[Register]\neax\n";

class Batch : public ::testing::Test {
 protected:
  Batch() {
    std::filesystem::create_directory(folder_ / "stx");
    for (const char* name : {"stx/c.stx", "stx/cpp.stx", "stx/asm.stx"})
      folder_.Write(name, kSyntax);
  }

  ProgramRun Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--stx-dir", folder_ / "stx"});
    RunSetup setup;
    setup.working_folder = folder_.Path();
    return RunColorize(arguments, setup);
  }

  // Sources of different sizes and both languages, so conversions finish out of order.
  std::vector<std::string> WriteSources(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      const bool assembly = i % 3 == 0;
      const std::string name = "f" + std::to_string(i) + (assembly ? ".asm" : ".c");
      std::string text;
      const int lines = (i * 7919) % 400 + 1;
      for (int line = 0; line < lines; ++line) {
        text += assembly ? "mov eax, 1 ; n" : "int x = 1; /* n <b> */";
        text += std::to_string(line) + "\r\n";
      }
      folder_.Write(name, text);
      names.push_back(name);
    }
    return names;
  }

  // Every output file of the run, by name.
  std::vector<std::pair<std::string, std::string>> Outputs(const std::string& subfolder) {
    std::vector<std::pair<std::string, std::string>> outputs;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / subfolder)) {
      outputs.emplace_back(entry.path().filename().string(), ReadBytes(entry.path().string()));
    }
    std::sort(outputs.begin(), outputs.end());
    return outputs;
  }

  testing::TempFolder folder_;
};

TEST_F(Batch, MessagesAndResultsEqualAConversionOneAfterTheOther) {
  std::vector<std::string> inputs = WriteSources(48);
  // A missing file, a type no colorizer takes and a second file for the same output, in between.
  inputs.insert(inputs.begin() + 5, "missing.c");
  folder_.Write("notes.txt", "x");
  inputs.insert(inputs.begin() + 20, "notes.txt");
  std::filesystem::create_directory(folder_ / "sub");
  folder_.Write("sub/f1.c", "int y;");
  inputs.insert(inputs.begin() + 30, "sub/f1.c");
  std::filesystem::create_directory(folder_ / "one");
  std::filesystem::create_directory(folder_ / "many");

  std::vector<std::string> sequential = {"-n", "-d", "--jobs", "1", "--output-dir", "one"};
  std::vector<std::string> parallel = {"-n", "-d", "--jobs", "8", "--output-dir", "many"};
  sequential.insert(sequential.end(), inputs.begin(), inputs.end());
  parallel.insert(parallel.end(), inputs.begin(), inputs.end());
  const ProgramRun one = Run(sequential);
  const ProgramRun many = Run(parallel);

  EXPECT_EQ(one.exit_code, 1);
  EXPECT_EQ(many.exit_code, 1);
  // The messages name the output folder; apart from that they are the same, line for line.
  std::string expected_err = one.err;
  for (std::size_t at; (at = expected_err.find("one/")) != std::string::npos;) {
    expected_err.replace(at, 4, "many/");
  }
  EXPECT_EQ(many.err, expected_err);
  EXPECT_EQ(Outputs("many").size(), 48u);
  // The titles name the output folder too.
  std::vector<std::pair<std::string, std::string>> expected = Outputs("one");
  for (auto& [name, bytes] : expected) {
    const std::size_t at = bytes.find("one/" + name);
    ASSERT_NE(at, std::string::npos) << name;
    bytes.replace(at, 4, "many/");
  }
  EXPECT_EQ(Outputs("many"), expected);
}

TEST_F(Batch, MessagesComeInArgumentOrder) {
  const std::vector<std::string> inputs = WriteSources(30);
  std::vector<std::string> arguments = {"--jobs", "6"};
  arguments.insert(arguments.end(), inputs.begin(), inputs.end());
  arguments.insert(arguments.begin() + 12, "gone.asm");
  const ProgramRun run = Run(arguments);
  EXPECT_EQ(run.exit_code, 1);
  std::size_t last = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const std::size_t at = run.err.find(": " + text::OutputSucceeded(inputs[i] + ".htm") + "\n");
    ASSERT_NE(at, std::string::npos) << inputs[i] << "\n" << run.err;
    EXPECT_GE(at, last) << inputs[i];
    last = at;
    if (i == 9) {
      EXPECT_GT(run.err.find(text::ReadError("gone.asm")), at) << run.err;
    }
    if (i == 10) {
      EXPECT_LT(run.err.find(text::ReadError("gone.asm")), at) << run.err;
    }
  }
  // Standard error is not a terminal here: no progress line.
  EXPECT_EQ(run.err.find('\r'), std::string::npos);
}

TEST_F(Batch, AFileThatIsAnotherFilesOutputIsConvertedAfterIt) {
  folder_.Write("a.c", "int a;");
  std::filesystem::create_directory(folder_ / "out");
  // The second FILE is what the first one writes.
  const ProgramRun run = Run({"--type", "c", "--output-dir", "out", "a.c", "out/a.c.htm"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(ReadBytes(folder_ / "out/a.c.htm").find("int"), std::string::npos);
  const ProgramRun alone = Run({"--type", "c", "-o", "-", "out/a.c.htm"});
  EXPECT_EQ(ReadBytes(folder_ / "out/a.c.htm.htm"), alone.out);
  EXPECT_NE(alone.out.find("&lt;font"), std::string::npos) << "the markup of the first output";
}

TEST_F(Batch, JobsMustBeACountOfFiles) {
  folder_.Write("a.c", "int a;");
  for (const char* count : {"0", "x", "", "-1", "99999999"}) {
    const ProgramRun run = Run({"--jobs", count, "a.c"});
    EXPECT_EQ(run.exit_code, 2) << count;
    EXPECT_NE(run.err.find("--jobs"), std::string::npos) << run.err;
  }
  EXPECT_EQ(Run({"--jobs=3", "-o", "-", "a.c"}).exit_code, 0);
}

}  // namespace
}  // namespace tintra
