#include "cli/run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <set>
#include <string_view>
#include <thread>
#include <utility>

#include "cli/batch.h"
#include "cli/convert_file.h"
#include "cli/help_text.h"
#include "cli/languages.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output_naming.h"
#include "platform/executable_dir.h"
#include "platform/fd_io.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "settings/settings_store.h"

namespace tintra::cli {

namespace {

int UsageError(MessageOutput& messages, const std::string& what) {
  messages << message::UsageError(what) << '\n';
  return kExitUsage;
}

std::string TypeList(const Options& options) {
  std::string list;
  for (const std::string& type : KnownTypes(options)) list += type + "\n";
  return list;
}

// Counts past the engine's limit convert as the limit; the file asks for more, so say so.
void WarnAboutHugeCounts(const std::string& path, const ConversionSettings& settings,
                         MessageOutput& messages) {
  const std::pair<std::string_view, std::int32_t> counts[] = {
      {"TAB_SPACE", settings.m_nTabSpace}, {"LINE_NUM_INDENT", settings.m_nLineNumIndent}};
  for (const auto& [key, value] : counts) {
    if (value <= kMaxCountUnits) continue;
    messages << message::CountTooLarge(path, key, value, kMaxCountUnits) << '\n';
  }
}

void ReportReadError(const std::string& path, const platform::IoError& error,
                     MessageOutput& messages) {
  messages << message::CannotRead(path, message::Reason(error)) << '\n';
}

// An explicit settings file must be readable. The one in the current folder is used when it is
// there; one that is there and cannot be read is told about, and the defaults are used, as for
// a missing one. Neither is ever written.
std::optional<LoadedSettings> ResolveSettings(const Options& options, MessageOutput& messages) {
  if (!options.settings) {
    std::string folder = platform::CurrentDirectory();
    if (folder.empty()) return LoadedSettings{};
    std::string path = SettingsPathIn(folder);
    LoadedSettings loaded = ReadSettings(path);
    if (loaded.error) {
      ReportReadError(path, *loaded.error, messages);
      messages << message::DefaultSettingsUsed(path) << '\n';
    }
    WarnAboutHugeCounts(path, loaded.settings, messages);
    return loaded;
  }
  const std::string& path = *options.settings;
  // A missing file reads as an empty one for the store; named on purpose, it is an error.
  std::string bytes;
  std::optional<platform::IoError> error =
      platform::ReadRegularFileAtMost(path, bytes, platform::kMaxIniFileBytes);
  LoadedSettings loaded;
  if (!error) {
    loaded = ReadSettings(path);
    error = loaded.error;
  }
  if (error) {
    ReportReadError(path, *error, messages);
    return std::nullopt;
  }
  WarnAboutHugeCounts(path, loaded.settings, messages);
  return loaded;
}

// The option names a reading; "auto" leaves it to the settings file, whose own default is to
// judge each source.
platform::EncodingChoice ResolveEncoding(const Options& options, const LoadedSettings& loaded) {
  const auto chosen = platform::ParseEncodingChoice(options.encoding);
  if (chosen && *chosen != platform::EncodingChoice::Auto) return *chosen;
  return loaded.encoding;
}

// Help and version go to standard output like markup: a closed or failing one is an error.
int PrintToStandardOutput(std::string_view text, const StandardStreams& streams,
                          MessageOutput& messages) {
  std::optional<platform::IoError> error;
  if (streams.output_closed) {
    error = platform::ErrorFromErrno(EBADF);
  } else {
    error = platform::WriteAll(STDOUT_FILENO, text);
  }
  if (!error) return kExitSuccess;
  ReportStandardOutputError(*error, messages);
  return kExitConversionFailed;
}

bool ConvertAll(const Options& options, const ConversionContext& context) {
  std::vector<BatchTask> tasks;
  std::set<std::string> written;
  for (ConversionJob& job : PlanJobs(options)) {
    BatchTask task{std::move(job), std::nullopt};
    // Two FILEs of the same name in different folders would meet in one output file.
    if (!task.job.output.standard_output && !written.insert(task.job.output.path).second) {
      task.refusal = message::OutputOfAnEarlierFile(task.job.input, task.job.output.path) + "\n";
    }
    tasks.push_back(std::move(task));
  }
  // Asking for the processors reads a file of the system's; one FILE needs no answer.
  const unsigned threads = options.jobs != 0   ? options.jobs
                           : tasks.size() <= 1 ? 1u
                                               : std::max(1u, std::thread::hardware_concurrency());
  return ConvertBatch(tasks, context, threads);
}

}  // namespace

int Run(const std::vector<std::string>& arguments, const StandardStreams& streams,
        MessageOutput& messages) {
  ParsedCommandLine command = ParseCommandLine(arguments);
  if (!command.usage_error.empty()) return UsageError(messages, command.usage_error);
  if (command.action == Action::ShowHelp) {
    return PrintToStandardOutput(HelpText(), streams, messages);
  }
  if (command.action == Action::ShowVersion) {
    const std::string version = std::string(kProgramName) + " " + TINTRA_VERSION + "\n";
    return PrintToStandardOutput(version, streams, messages);
  }
  if (command.action == Action::ListTypes) {
    return platform::WriteAll(STDOUT_FILENO, TypeList(command.options)) ? kExitConversionFailed
                                                                        : kExitSuccess;
  }
  std::optional<LoadedSettings> loaded = ResolveSettings(command.options, messages);
  if (!loaded) return kExitConversionFailed;
  if (auto error = MakeOutputFolder(command.options)) {
    messages << message::CannotCreateFolder(*command.options.output_dir, message::Reason(*error))
             << '\n';
    return kExitConversionFailed;
  }
  // Where the program lives is asked once (a look at /proc) for both folders and the registry:
  // here, or where a --type no built-in language answers was judged, whose registry is used.
  const bool judged = command.languages.has_value();
  std::vector<std::string> folders = judged ? std::move(command.syntax_folders)
                                            : SyntaxFolders(command.options);
  const std::string packaged = folders.front();
  const LanguageRegistry languages =
      judged ? std::move(*command.languages) : LanguagesFor(command.options, folders);
  ConversionContext context{
      command.options, loaded->settings,  ResolveEncoding(command.options, *loaded),
      packaged,        streams,           messages,
      &languages,      std::move(folders)};
  return ConvertAll(command.options, context) ? kExitSuccess : kExitConversionFailed;
}

}  // namespace tintra::cli
