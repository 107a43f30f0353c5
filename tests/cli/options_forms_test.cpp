// The command line as GNU tools read it: every form of an option against what it sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/languages.h"
#include "cli/options.h"
#include "engine/source_type.h"
#include "tests/platform/temp_folder.h"

namespace tintra::cli {
namespace {

// Every field of Options that a command line can set, in one line, defaults left out.
std::string Described(const Options& options) {
  std::string text;
  const auto add = [&text](const std::string& item) { text += (text.empty() ? "" : " ") + item; };
  if (options.type) add("type=" + *options.type);
  if (options.dialect == MarkupDialect::UBB) add("ubb");
  if (options.line_numbers) add("n");
  if (options.document) add("d");
  if (options.quiet) add("q");
  if (options.jobs != 0) add("j=" + std::to_string(options.jobs));
  if (options.output) add("o=" + *options.output);
  if (options.output_dir) add("dir=" + *options.output_dir);
  if (options.settings) add("settings=" + *options.settings);
  if (options.stx_dir) add("stx=" + *options.stx_dir);
  if (options.encoding != "auto") add("encoding=" + options.encoding);
  std::string inputs;
  for (const std::string& input : options.inputs) inputs += (inputs.empty() ? "" : ",") + input;
  add("[" + inputs + "]");
  return text;
}

struct FormCase {
  std::vector<std::string> arguments;
  std::string parsed;
};

TEST(ParseCommandLine, TakesEveryFormOfAnOption) {
  const FormCase cases[] = {
      // Bundled switches, and a value-taking option at the end of a bundle.
      {{"-nd", "a.c"}, "n d [a.c]"},
      {{"-qnd", "a.c"}, "n d q [a.c]"},
      {{"-ndo", "x.htm", "a.c"}, "n d o=x.htm [a.c]"},
      {{"-ndox.htm", "a.c"}, "n d o=x.htm [a.c]"},
      // Values attached, after "=", or in the next argument.
      {{"-j4", "a.c", "b.c"}, "j=4 [a.c,b.c]"},
      {{"-j", "4", "a.c"}, "j=4 [a.c]"},
      {{"--jobs=12", "a.c"}, "j=12 [a.c]"},
      {{"--jobs", "12", "a.c"}, "j=12 [a.c]"},
      {{"-oout.htm", "a.c"}, "o=out.htm [a.c]"},
      {{"--output=out.htm", "a.c"}, "o=out.htm [a.c]"},
      {{"--output", "out.htm", "a.c"}, "o=out.htm [a.c]"},
      {{"--output=", "a.c"}, "o= [a.c]"},
      // A value is taken as it is, even when it looks like an option or standard input.
      {{"-o", "-n", "a.c"}, "o=-n [a.c]"},
      {{"-o", "-", "a.c"}, "o=- [a.c]"},
      {{"--settings", "--", "a.c"}, "settings=-- [a.c]"},
      // Unambiguous prefixes; an exact name wins over the longer ones it begins.
      {{"--ty", "cpp", "-"}, "type=cpp [-]"},
      {{"--dia=UBB", "a.c"}, "ubb [a.c]"},
      {{"--line", "--doc", "--q", "a.c"}, "n d q [a.c]"},
      {{"--output-d", "out", "a.c"}, "dir=out [a.c]"},
      {{"--output", "x", "a.c"}, "o=x [a.c]"},
      {{"--st=s", "--se", "my.ini", "a.c"}, "settings=my.ini stx=s [a.c]"},
      {{"--enc", "GBK", "a.c"}, "encoding=gbk [a.c]"},
      {{"--encoding=utf-8", "a.c"}, "encoding=utf-8 [a.c]"},
      {{"--encoding=auto", "a.c"}, "[a.c]"},
      // Options after FILEs, and "--" ending the options.
      {{"a.c", "-n", "b.c", "--dialect", "ubb"}, "ubb n [a.c,b.c]"},
      {{"--", "-n"}, "[-n]"},
      {{"-n", "--", "--type", "a.c"}, "n [--type,a.c]"},
      {{"--type", "c", "--", "-"}, "type=c [-]"},
      {{"a.c", "--", "-d"}, "[a.c,-d]"},
      // No FILE is standard input.
      {{"--type=ASM"}, "type=ASM [-]"},
  };
  for (const FormCase& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.usage_error, "") << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(parsed.action, Action::Convert) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(Described(parsed.options), c.parsed) << ::testing::PrintToString(c.arguments);
  }
}

struct ErrorCase {
  std::vector<std::string> arguments;
  std::vector<std::string> named;  // what the message must name, in any language
};

TEST(ParseCommandLine, NamesWhatIsWrongWithAnOption) {
  const ErrorCase cases[] = {
      {{"--out", "x", "a.c"}, {"'--out'", "'--output'", "'--output-dir'"}},
      {{"--s", "x", "a.c"}, {"'--s'", "'--settings'", "'--stx-dir'"}},
      {{"--li=1", "a.c"}, {"'--li'", "'--line-numbers'", "'--list-types'"}},
      {{"--bogus", "a.c"}, {"'--bogus'"}},
      {{"--output-dirs=x", "a.c"}, {"'--output-dirs=x'"}},
      {{"-x", "a.c"}, {"'-x'"}},
      {{"-nx", "a.c"}, {"'-x'"}},
      {{"--line-numbers=1", "a.c"}, {"'--line-numbers'"}},
      {{"--q=yes", "a.c"}, {"'--quiet'"}},
      {{"a.c", "-j"}, {"'-j'"}},
      {{"a.c", "--jobs"}, {"'--jobs'"}},
      {{"a.c", "--ty"}, {"'--type'"}},
      {{"-j0", "a.c"}, {"'0'"}},
      {{"-jx", "a.c"}, {"'x'"}},
      {{"--encoding", "latin1", "a.c"}, {"'latin1'"}},
      {{"--encoding=", "a.c"}, {"''"}},
      {{"--type=", "a.c"}, {"''"}},
      {{"--type", "txt", "a.c"}, {"'txt'", "asm", "cpp"}},
      {{"--dialect", "bbcode", "a.c"}, {"'bbcode'", "html", "ubb"}},
      {{"--output-dir=", "a.c"}, {"--output-dir"}},
  };
  for (const ErrorCase& c : cases) {
    const std::string error = ParseCommandLine(c.arguments).usage_error;
    ASSERT_NE(error, "") << ::testing::PrintToString(c.arguments);
    for (const std::string& named : c.named) {
      EXPECT_NE(error.find(named), std::string::npos)
          << ::testing::PrintToString(c.arguments) << " gave " << error;
    }
  }
}

TEST(ParseCommandLine, PrefixesAndShortFormsOfTheActions) {
  const std::pair<std::vector<std::string>, Action> cases[] = {
      {{"-h"}, Action::ShowHelp},
      {{"--he"}, Action::ShowHelp},
      {{"-nh", "a.c"}, Action::ShowHelp},
      {{"--vers"}, Action::ShowVersion},
      {{"--list-t"}, Action::ListTypes},
      // Without FILE and --type a conversion could not run; listing needs neither.
      {{"--list-types", "--help"}, Action::ListTypes},
  };
  for (const auto& [arguments, action] : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    EXPECT_EQ(parsed.usage_error, "") << ::testing::PrintToString(arguments);
    EXPECT_EQ(parsed.action, action) << ::testing::PrintToString(arguments);
  }
}

// XDG_DATA_HOME set for one test and put back after it, for the user's own syntax folder.
class ScopedDataHome {
 public:
  explicit ScopedDataHome(const std::string& folder) {
    if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  }
  ScopedDataHome(const ScopedDataHome&) = delete;
  ScopedDataHome& operator=(const ScopedDataHome&) = delete;
  ~ScopedDataHome() {
    old_ ? ::setenv("XDG_DATA_HOME", old_->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  }

 private:
  std::optional<std::string> old_;
};

// A language is named by its syntax file's name, any bytes a file name holds; --type compares
// ASCII letters without case, so only those are raised.
std::string UpperCased(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// The list that completion and --list-types give out is what --type takes, in any case: the
// packaged languages and the user's own, whose names hold more than lower-case letters.
TEST(KnownTypes, AreTheTypesTheEngineColours) {
  const testing::TempFolder data;
  std::filesystem::create_directories(data / "tintra/stx");
  const std::vector<std::string> user_names = {"x86-64",  "ada2012",     "Sub-Lang", "a.b",
                                               "my_lang", "caf\xC3\xA9", "-dash"};
  for (const std::string& name : user_names) {
    data.Write("tintra/stx/" + name + ".stx", "[Language]\nLabel=" + name + "\nLineComment=#\n");
  }
  const ScopedDataHome home(data.Path());

  const std::vector<std::string> types = KnownTypes();
  EXPECT_NE(std::find(types.begin(), types.end(), "python"), types.end()) << "no packaged folder";
  for (const std::string& name : user_names) {
    EXPECT_NE(std::find(types.begin(), types.end(), name), types.end()) << name;
  }
  const LanguageRegistry languages = LanguageRegistry::Read(SyntaxFolders(Options{}));
  for (const std::string& type : types) {
    const Language* language = languages.ForType(type);
    ASSERT_NE(language, nullptr) << type;
    EXPECT_NE(language->kind, SourceKind::Unsupported) << type;
    const std::string upper = UpperCased(type);
    EXPECT_EQ(languages.ForType(upper), language) << upper;
    EXPECT_EQ(ParseCommandLine({"--type", upper, "-"}).usage_error, "") << upper;
  }
}

}  // namespace
}  // namespace tintra::cli
