#include "cli/run.h"

#include <unistd.h>

#include <set>

#include "app/settings_store.h"
#include "cli/convert_file.h"
#include "cli/options.h"
#include "cli/output_naming.h"
#include "platform/executable_dir.h"
#include "platform/fd_io.h"
#include "platform/file_io.h"

namespace tintra::cli {

namespace {

int UsageError(std::ostream& messages, const std::string& what) {
  messages << kProgramName << ": " << what << '\n'
           << "Try '" << kProgramName << " --help' for more information.\n";
  return kExitUsage;
}

bool FileExists(const std::string& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

// An explicit settings file must be readable; the one in the current folder is used only when
// it is there. Neither is ever written.
std::optional<ConversionSettings> ResolveSettings(const Options& options, std::ostream& messages) {
  if (!options.settings) {
    std::string folder = platform::CurrentDirectory();
    std::string path = SettingsPathIn(folder);
    if (folder.empty() || !FileExists(path)) return ConversionSettings{};
    return LoadSettings(path);
  }
  std::string bytes;
  if (auto error = platform::ReadWholeFile(*options.settings, bytes)) {
    messages << kProgramName << ": settings file " << *options.settings << " (" << error->what
             << ")\n";
    return std::nullopt;
  }
  return LoadSettings(*options.settings);
}

std::string SyntaxFolder(const Options& options) {
  if (options.stx_dir) return *options.stx_dir;
  std::string folder = platform::ExecutableDirectory();
  return folder.empty() ? "stx" : folder + "/stx";
}

bool ConvertAll(const Options& options, const ConversionContext& context) {
  bool all_converted = true;
  std::set<std::string> written;
  for (const ConversionJob& job : PlanJobs(options)) {
    // Two FILEs of the same name in different folders would meet in one output file.
    if (!job.output.standard_output && !written.insert(job.output.path).second) {
      context.messages << kProgramName << ": " << job.output.path
                       << " is the output of an earlier file already; " << job.input
                       << " was skipped\n";
      all_converted = false;
      continue;
    }
    all_converted = ConvertFile(job, context) && all_converted;
  }
  return all_converted;
}

}  // namespace

int Run(const std::vector<std::string>& arguments, const StandardStreams& streams,
        std::ostream& messages) {
  ParsedCommandLine command = ParseCommandLine(arguments);
  if (!command.usage_error.empty()) return UsageError(messages, command.usage_error);
  if (command.action == Action::ShowHelp) {
    return platform::WriteAll(STDOUT_FILENO, HelpText()) ? kExitConversionFailed : kExitSuccess;
  }
  if (command.action == Action::ShowVersion) {
    std::string version = std::string(kProgramName) + " " + TINTRA_VERSION + "\n";
    return platform::WriteAll(STDOUT_FILENO, version) ? kExitConversionFailed : kExitSuccess;
  }
  std::optional<ConversionSettings> settings = ResolveSettings(command.options, messages);
  if (!settings) return kExitConversionFailed;
  ConversionContext context{command.options, *settings, SyntaxFolder(command.options), streams,
                            messages};
  return ConvertAll(command.options, context) ? kExitSuccess : kExitConversionFailed;
}

}  // namespace tintra::cli
