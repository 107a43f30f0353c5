#include "cli/output_naming.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/fd_io.h"

namespace tintra::cli {

namespace {

std::string FileNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

OutputTarget OutputFor(const Options& options, const std::string& input) {
  if (options.output) {
    if (*options.output == kStandardStream) return {true, {}};
    return {false, *options.output};
  }
  std::string suffix = OutputSuffix(options.dialect);
  if (options.output_dir) {
    std::string folder = *options.output_dir;
    if (folder.back() != '/') folder += '/';
    return {false, folder + FileNameOf(input) + suffix};
  }
  if (options.inputs.size() == 1) return {true, {}};
  return {false, input + suffix};
}

std::string NormalizedAbsolute(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  return absolute.lexically_normal().string();
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string OutputSuffix(MarkupDialect dialect) {
  return std::string(RulesOf(dialect).file_suffix);
}

std::optional<platform::IoError> MakeOutputFolder(const Options& options) {
  if (!options.output_dir) return std::nullopt;
  std::error_code error;
  std::filesystem::create_directories(*options.output_dir, error);
  if (error) return platform::ErrorFromErrno(error.value());
  return std::nullopt;
}

std::vector<ConversionJob> PlanJobs(const Options& options) {
  std::vector<ConversionJob> jobs;
  for (const std::string& input : options.inputs)
    jobs.push_back({input, OutputFor(options, input)});
  return jobs;
}

bool WouldOverwriteInput(const std::string& input, const OutputTarget& output) {
  if (output.standard_output) return false;
  struct stat output_status {};
  bool output_exists = ::stat(output.path.c_str(), &output_status) == 0;
  struct stat input_status {};
  if (input == kStandardStream) {
    return output_exists && ::fstat(STDIN_FILENO, &input_status) == 0 &&
           S_ISREG(input_status.st_mode) && SameInode(input_status, output_status);
  }
  if (output_exists && ::stat(input.c_str(), &input_status) == 0) {
    return SameInode(input_status, output_status);
  }
  return NormalizedAbsolute(input) == NormalizedAbsolute(output.path);
}

}  // namespace tintra::cli
