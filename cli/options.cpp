#include "cli/options.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/source_type.h"

namespace tintra::cli {

namespace {

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

using ValueSetter = std::function<std::string(Options&, const std::string&)>;

std::string SetType(Options& options, const std::string& value) {
  if (KindOfType(value) == SourceKind::Unsupported) {
    return "unknown type '" + value + "' (asm, cpp or c)";
  }
  options.type = value;
  return {};
}

std::string SetDialect(Options& options, const std::string& value) {
  std::string lowered = Lowered(value);
  if (lowered == "html") {
    options.dialect = MarkupDialect::HTML;
  } else if (lowered == "ubb") {
    options.dialect = MarkupDialect::UBB;
  } else {
    return "unknown dialect '" + value + "' (html or ubb)";
  }
  return {};
}

std::string SetEncoding(Options& options, const std::string& value) {
  const std::string lowered = Lowered(value);
  if (lowered != "auto" && lowered != "gbk" && lowered != "utf-8") {
    return "unknown encoding '" + value + "' (auto, gbk or utf-8)";
  }
  options.encoding = lowered;
  return {};
}

std::string SetJobs(Options& options, const std::string& value) {
  unsigned long count = 0;
  const bool digits_only =
      !value.empty() && value.size() <= 6 &&
      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits_only) count = std::stoul(value);
  if (count == 0) return "--jobs needs a number of files from 1 on, not '" + value + "'";
  options.jobs = static_cast<unsigned>(count);
  return {};
}

// An empty folder name would put files at the root of the file system.
ValueSetter SetFolder(std::optional<std::string> Options::*member, std::string name) {
  return [member, name](Options& options, const std::string& value) -> std::string {
    if (value.empty()) return name + " needs a folder name";
    options.*member = value;
    return {};
  };
}

ValueSetter SetPath(std::optional<std::string> Options::*member) {
  return [member](Options& options, const std::string& value) -> std::string {
    options.*member = value;
    return {};
  };
}

const std::map<std::string, ValueSetter, std::less<>>& OptionsWithValue() {
  static const std::map<std::string, ValueSetter, std::less<>> options = {
      {"--type", SetType},
      {"--dialect", SetDialect},
      {"--encoding", SetEncoding},
      {"-o", SetPath(&Options::output)},
      {"--output", SetPath(&Options::output)},
      {"--output-dir", SetFolder(&Options::output_dir, "--output-dir")},
      {"--settings", SetPath(&Options::settings)},
      {"--stx-dir", SetFolder(&Options::stx_dir, "--stx-dir")},
      {"--jobs", SetJobs},
      {"-j", SetJobs},
  };
  return options;
}

const std::map<std::string, bool Options::*, std::less<>>& Switches() {
  static const std::map<std::string, bool Options::*, std::less<>> switches = {
      {"--line-numbers", &Options::line_numbers},
      {"-n", &Options::line_numbers},
      {"--document", &Options::document},
      {"-d", &Options::document},
      {"--quiet", &Options::quiet},
      {"-q", &Options::quiet},
  };
  return switches;
}

std::string CheckCombination(const Options& options) {
  bool reads_standard_input = std::find(options.inputs.begin(), options.inputs.end(),
                                        kStandardStream) != options.inputs.end();
  if (options.document && options.dialect != MarkupDialect::HTML) {
    return "--document is for the html dialect only";
  }
  if (options.output && options.output_dir) return "-o and --output-dir exclude each other";
  if (options.output && options.inputs.size() > 1) {
    return "-o names one output; with several files use --output-dir or the default names";
  }
  if (reads_standard_input && options.inputs.size() > 1) {
    return "standard input '-' cannot be converted together with other files";
  }
  if (reads_standard_input && options.output_dir) {
    return "--output-dir needs file names; use -o for standard input";
  }
  if (reads_standard_input && !options.type) return "standard input needs --type asm|cpp|c";
  return {};
}

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  ParsedCommandLine Parse() {
    while (next_ < arguments_.size() && result_.usage_error.empty()) Step(arguments_[next_++]);
    if (!result_.usage_error.empty() || result_.action != Action::Convert) return result_;
    if (result_.options.inputs.empty()) result_.options.inputs.emplace_back(kStandardStream);
    result_.usage_error = CheckCombination(result_.options);
    return result_;
  }

 private:
  void Step(const std::string& argument) {
    if (only_files_ || argument == kStandardStream || argument.empty() || argument[0] != '-') {
      result_.options.inputs.push_back(argument);
    } else if (argument == "--") {
      only_files_ = true;
    } else if (argument == "--help" || argument == "-h") {
      if (result_.action == Action::Convert) result_.action = Action::ShowHelp;
    } else if (argument == "--version") {
      if (result_.action == Action::Convert) result_.action = Action::ShowVersion;
    } else if (auto found = Switches().find(argument); found != Switches().end()) {
      result_.options.*found->second = true;
    } else {
      TakeOptionWithValue(argument);
    }
  }

  // "--name value", "--name=value", "-o value" and "-oVALUE".
  void TakeOptionWithValue(const std::string& argument) {
    std::size_t equals = argument.find('=');
    std::string name = argument.substr(0, equals);
    std::optional<std::string> value;
    if (equals != std::string::npos && argument.starts_with("--")) {
      value = argument.substr(equals + 1);
    } else if (argument.starts_with("-o") && argument.size() > 2 && argument[1] != '-') {
      name = "-o";
      value = argument.substr(2);
    } else {
      name = argument;
    }
    auto found = OptionsWithValue().find(name);
    if (found == OptionsWithValue().end()) {
      result_.usage_error = "unknown option '" + argument + "'";
      return;
    }
    if (!value) {
      if (next_ == arguments_.size()) {
        result_.usage_error = "option '" + name + "' needs a value";
        return;
      }
      value = arguments_[next_++];
    }
    result_.usage_error = found->second(result_.options, *value);
  }

  const std::vector<std::string>& arguments_;
  std::size_t next_ = 0;
  bool only_files_ = false;
  ParsedCommandLine result_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  return Parser(arguments).Parse();
}

std::string HelpText() {
  return R"(Usage: tintra-colorize [OPTION]... [FILE]...
Colours C, C++ and x86 assembly source as HTML <font color> or UBB [color] markup.
The markup bytes are GB2312 text, like the source they come from.

  --type asm|cpp|c     the source type (any case); without it each FILE's type is the
                       text after its last "." (asm, cpp or c, any case)
  --dialect html|ubb   the markup dialect (default html)
  --encoding auto|gbk|utf-8
                       how sources are read (default auto: as Tintra.ini's
                       Source_Encoding says, else judged from the text)
  -n, --line-numbers   number the lines
  -d, --document       write the complete HTML page (html only); its title names the
                       output file, or the source file when writing to standard output
  -o, --output PATH    write to PATH ("-": standard output); one FILE only
  --output-dir DIR     write each FILE to DIR/NAME.htm (html) or DIR/NAME.ubb (ubb)
  --settings FILE      colours and options in the Tintra.ini format; default Tintra.ini
                       in the current folder when it exists, else the built-in defaults
  --stx-dir DIR        the folder of the syntax files asm.stx, cpp.stx and c.stx;
                       default the folder "stx" beside the program
  -q, --quiet          no success message for written files
  -j, --jobs N         convert at most N FILEs at once (default: one per processor);
                       messages and results are the same as one after the other
  -h, --help           show this help and exit
  --version            show the version and exit

FILE "-" (or no FILE) is standard input and needs --type. The text ends at its first
NUL byte. One FILE goes to standard output unless -o or --output-dir says otherwise;
several FILEs go each to FILE.htm (html) or FILE.ubb (ubb) beside it, or into
--output-dir. A failing FILE does not stop the others. No settings file is written.

Messages go to standard error; standard output carries only the markup.
Exit status: 0 success (also when a syntax file is missing: no word is coloured),
1 when a conversion failed, 2 for a wrong command line.
)";
}

}  // namespace tintra::cli
