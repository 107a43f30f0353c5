// The command line of tintra-colorize: what to convert, how, and where the result goes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/language_registry.h"
#include "engine/markup_dialect.h"

namespace tintra::cli {

inline constexpr std::string_view kProgramName = "tintra-colorize";
// Standing for standard input as a FILE and for standard output after -o.
inline constexpr std::string_view kStandardStream = "-";

struct Options {
  std::optional<std::string> type;  // a language name or extension as typed; else by file name
  MarkupDialect dialect = MarkupDialect::HTML;
  bool line_numbers = false;
  bool document = false;  // the complete HTML page instead of the bare markup
  bool quiet = false;     // no success message for written files
  unsigned jobs = 0;      // files converted at once; 0: one per processor
  // How sources are read: "auto" (as the settings file says, else judged), "gbk" or "utf-8".
  std::string encoding = "auto";
  std::optional<std::string> output;
  std::optional<std::string> output_dir;
  std::optional<std::string> settings;
  std::optional<std::string> stx_dir;
  std::vector<std::string> inputs;  // never empty after parsing; "-" is standard input
};

enum class Action { Convert, ShowHelp, ShowVersion, ListTypes };

struct ParsedCommandLine {
  Action action = Action::Convert;
  Options options;
  std::string usage_error;  // not empty: the command line cannot be run
  // The registry read to judge a --type that no built-in language answers, and the syntax
  // folders it was read from: the conversions take both rather than reading the folders again.
  std::optional<LanguageRegistry> languages;
  std::vector<std::string> syntax_folders;
};

// Parsed as GNU tools parse: bundled short options ("-nd"), attached values ("-j4",
// "--jobs=4"), options after FILEs, "--" ending the options and any unambiguous prefix of a long
// option. The first of --help, --version and --list-types is the action; any error wins over it.
// `arguments` leaves out the program name. Not thread-safe: it runs getopt.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The names of the languages --type takes, as --list-types prints them: those of the packaged
// syntax folder beside the program and of the user's own folder.
std::vector<std::string> KnownTypes();

}  // namespace tintra::cli
