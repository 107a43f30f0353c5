#include "cli/options.h"

#include <gtest/gtest.h>

#include "cli/output_naming.h"

namespace tintra::cli {
namespace {

TEST(ParseCommandLine, ReadsEveryOptionInBothSpellings) {
  ParsedCommandLine parsed =
      ParseCommandLine({"--type=CPP", "--dialect", "Ubb", "-n", "--stx-dir=/s", "--settings",
                        "my.ini", "-oout.ubb", "--", "-file.c"});
  ASSERT_EQ(parsed.usage_error, "");
  const Options& options = parsed.options;
  EXPECT_EQ(options.type, "CPP");
  EXPECT_EQ(options.dialect, MarkupDialect::UBB);
  EXPECT_TRUE(options.line_numbers);
  EXPECT_FALSE(options.document);
  EXPECT_EQ(options.stx_dir, "/s");
  EXPECT_EQ(options.settings, "my.ini");
  EXPECT_EQ(options.output, "out.ubb");
  EXPECT_EQ(options.inputs, std::vector<std::string>{"-file.c"});
}

TEST(ParseCommandLine, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(ParseCommandLine({"--type", "c", "--help"}).action, Action::ShowHelp);
  EXPECT_EQ(ParseCommandLine({"-", "--version"}).action, Action::ShowVersion);
  EXPECT_EQ(ParseCommandLine({"--version", "--help"}).action, Action::ShowVersion);
}

TEST(ParseCommandLine, NoFileMeansStandardInput) {
  ParsedCommandLine parsed = ParseCommandLine({"--type", "asm"});
  ASSERT_EQ(parsed.usage_error, "");
  EXPECT_EQ(parsed.options.inputs, std::vector<std::string>{"-"});
}

TEST(ParseCommandLine, RejectsWhatCannotBeRun) {
  const std::vector<std::vector<std::string>> cases = {
      {"a.c", "--type", "txt"},      {"a.c", "--dialect", "bbcode"},
      {"a.c", "--output"},           {"a.c", "-x"},
      {"a.c", "--line-numbers=1"},   {"--document", "--dialect", "ubb", "a.c"},
      {"-o", "x.htm", "a.c", "b.c"}, {"-o", "x.htm", "--output-dir", "d", "a.c"},
      {"--stx-dir", "", "a.c"},      {"-"},
      {"--type", "c", "-", "-"},     {"--type", "c", "--output-dir", "d", "-"},
  };
  for (const auto& arguments : cases) {
    EXPECT_NE(ParseCommandLine(arguments).usage_error, "") << ::testing::PrintToString(arguments);
  }
}

struct NamingCase {
  std::vector<std::string> arguments;
  std::vector<std::string> outputs;  // "" for standard output
};

TEST(PlanJobs, NamesTheOutputs) {
  const NamingCase cases[] = {
      {{"a.c"}, {""}},
      {{"a.c", "-o", "-"}, {""}},
      {{"a.c", "-o", "x"}, {"x"}},
      {{"a.c", "sub/b.asm"}, {"a.c.htm", "sub/b.asm.htm"}},
      {{"--dialect", "ubb", "a.c", "b.c"}, {"a.c.ubb", "b.c.ubb"}},
      {{"--output-dir", "out", "sub/a.c"}, {"out/a.c.htm"}},
      {{"--output-dir", "out/", "sub/a.c", "b.c"}, {"out/a.c.htm", "out/b.c.htm"}},
  };
  for (const NamingCase& c : cases) {
    ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    ASSERT_EQ(parsed.usage_error, "");
    std::vector<std::string> outputs;
    for (const ConversionJob& job : PlanJobs(parsed.options)) {
      outputs.push_back(job.output.standard_output ? "" : job.output.path);
    }
    EXPECT_EQ(outputs, c.outputs) << ::testing::PrintToString(c.arguments);
  }
}

}  // namespace
}  // namespace tintra::cli
