#include "cli/options.h"

#include <getopt.h>

#include <algorithm>

#include "cli/languages.h"
#include "cli/messages.h"
#include "cli/option_table.h"
#include "engine/markup_dialect.h"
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

// Each returns the usage error, or nothing when the value is taken.
// The type is judged once the whole line is read, when the syntax folder is known.
std::string SetType(Options& options, const std::string& value) {
  options.type = value;
  return {};
}

std::string SetDialect(Options& options, const std::string& value) {
  const std::string lowered = Lowered(value);
  if (lowered == "html") {
    options.dialect = MarkupDialect::HTML;
  } else if (lowered == "ubb") {
    options.dialect = MarkupDialect::UBB;
  } else {
    return message::UnknownDialect(value);
  }
  return {};
}

std::string SetEncoding(Options& options, const std::string& value) {
  const std::string lowered = Lowered(value);
  if (lowered != "auto" && lowered != "gbk" && lowered != "utf-8") {
    return message::UnknownEncoding(value);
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
  if (count == 0) return message::BadJobCount(value);
  options.jobs = static_cast<unsigned>(count);
  return {};
}

// An empty folder name would put files at the root of the file system.
std::string SetFolder(std::optional<std::string>& folder, std::string_view option,
                      const std::string& value) {
  if (value.empty()) return message::NeedsFolderName(option);
  folder = value;
  return {};
}

// A type no built-in language answers is looked up in the syntax folders; what was read is kept
// in `parsed` for the conversions, so that the folders are read once.
std::string CheckType(ParsedCommandLine& parsed) {
  const std::string& type = *parsed.options.type;
  if (LanguageRegistry::BuiltIn().ForType(type)) return {};
  parsed.syntax_folders = SyntaxFolders(parsed.options);
  const LanguageRegistry& languages =
      parsed.languages.emplace(LanguageRegistry::Read(parsed.syntax_folders));
  if (languages.ForType(type)) return {};
  return message::UnknownType(type, languages.Names());
}

std::string CheckCombination(ParsedCommandLine& parsed) {
  const Options& options = parsed.options;
  const bool reads_standard_input = std::find(options.inputs.begin(), options.inputs.end(),
                                              kStandardStream) != options.inputs.end();
  if (options.document && !RulesOf(options.dialect).has_page) {
    return message::DocumentIsForHtml();
  }
  if (options.type) {
    if (std::string error = CheckType(parsed); !error.empty()) return error;
  }
  if (options.output && options.output_dir) return message::OutputAndOutputDir();
  if (options.output && options.inputs.size() > 1) return message::OutputForOneFile();
  if (reads_standard_input && options.inputs.size() > 1) return message::StandardInputAlone();
  if (reads_standard_input && options.output_dir) return message::OutputDirNeedsFiles();
  if (reads_standard_input && !options.type)
    return message::StandardInputNeedsType(KnownTypes(options));
  return {};
}

const OptionEntry* EntryOf(int id) {
  for (const OptionEntry& entry : OptionTable()) {
    if (static_cast<int>(entry.id) == id || (entry.short_name != '\0' && entry.short_name == id)) {
      return &entry;
    }
  }
  return nullptr;
}

// "--name" for a long option, "-c" for a short one, as the user would look it up.
std::string OptionName(int id) {
  const OptionEntry* entry = EntryOf(id);
  if (entry && id == entry->short_name) return std::string("-") + entry->short_name;
  if (entry) return "--" + std::string(entry->long_name);
  return std::string("-") + static_cast<char>(id);
}

// getopt's own error texts are English only: it is told to be silent, and its two kinds of
// failure of a long option, unknown and ambiguous, are told apart here.
std::string LongOptionError(const std::string& argument) {
  const std::string name = argument.substr(2, argument.find('=') - 2);
  std::vector<std::string> matches;
  for (const OptionEntry& entry : OptionTable()) {
    if (entry.long_name.starts_with(name)) matches.push_back("--" + std::string(entry.long_name));
  }
  if (!name.empty() && matches.size() > 1) return message::AmbiguousOption("--" + name, matches);
  return message::UnknownOption(argument);
}

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {
    arguments_.insert(arguments_.begin(), std::string(kProgramName));
    for (std::string& argument : arguments_) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
    short_options_ = ":";  // a missing value is told apart from an unknown option
    for (const OptionEntry& entry : OptionTable()) {
      const int takes_value = entry.value_name.empty() ? no_argument : required_argument;
      long_options_.push_back(
          {entry.long_name.data(), takes_value, nullptr, static_cast<int>(entry.id)});
      if (entry.short_name == '\0') continue;
      short_options_ += entry.short_name;
      if (takes_value == required_argument) short_options_ += ':';
    }
    long_options_.push_back({nullptr, 0, nullptr, 0});
  }

  ParsedCommandLine Parse() {
    ::opterr = 0;
    ::optind = 0;  // glibc: start afresh, also for a second parse in the same process
    const int argc = static_cast<int>(argv_.size() - 1);
    int found;
    while (result_.usage_error.empty() &&
           (found = ::getopt_long(argc, argv_.data(), short_options_.c_str(), long_options_.data(),
                                  nullptr)) != -1) {
      Take(found, ::optarg ? std::string(::optarg) : std::string());
    }
    if (!result_.usage_error.empty()) return result_;
    for (int i = ::optind; i < argc; ++i) result_.options.inputs.emplace_back(argv_[i]);
    if (result_.action != Action::Convert) return result_;
    if (result_.options.inputs.empty()) result_.options.inputs.emplace_back(kStandardStream);
    result_.usage_error = CheckCombination(result_);
    return result_;
  }

 private:
  void Take(int found, const std::string& value) {
    if (found == '?' || found == ':') {
      result_.usage_error = ErrorOf(found);
      return;
    }
    const OptionEntry* entry = EntryOf(found);
    if (entry) result_.usage_error = Apply(entry->id, value);
  }

  std::string ErrorOf(int found) const {
    if (found == ':') return message::OptionNeedsValue(OptionName(::optopt));
    if (::optopt >= static_cast<int>(OptionId::Type)) {
      return message::OptionTakesNoValue(OptionName(::optopt));
    }
    if (::optopt != 0)
      return message::UnknownOption(std::string("-") + static_cast<char>(::optopt));
    return LongOptionError(argv_[::optind - 1]);
  }

  std::string Apply(OptionId id, const std::string& value) {
    Options& options = result_.options;
    switch (id) {
      case OptionId::Type:
        return SetType(options, value);
      case OptionId::Dialect:
        return SetDialect(options, value);
      case OptionId::LineNumbers:
        options.line_numbers = true;
        return {};
      case OptionId::Document:
        options.document = true;
        return {};
      case OptionId::Output:
        options.output = value;
        return {};
      case OptionId::OutputDir:
        return SetFolder(options.output_dir, "--output-dir", value);
      case OptionId::Settings:
        options.settings = value;
        return {};
      case OptionId::StxDir:
        return SetFolder(options.stx_dir, "--stx-dir", value);
      case OptionId::Encoding:
        return SetEncoding(options, value);
      case OptionId::Quiet:
        options.quiet = true;
        return {};
      case OptionId::Jobs:
        return SetJobs(options, value);
      case OptionId::ListTypes:
        return Act(Action::ListTypes);
      case OptionId::Help:
        return Act(Action::ShowHelp);
      case OptionId::Version:
        return Act(Action::ShowVersion);
    }
    return {};
  }

  std::string Act(Action action) {
    if (result_.action == Action::Convert) result_.action = action;
    return {};
  }

  std::vector<std::string> arguments_;
  std::vector<char*> argv_;
  std::string short_options_;
  std::vector<option> long_options_;
  ParsedCommandLine result_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  return Parser(arguments).Parse();
}

}  // namespace tintra::cli
