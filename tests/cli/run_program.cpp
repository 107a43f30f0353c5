#include "tests/cli/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/platform/temp_folder.h"
#include "tests/platform/unprivileged.h"

namespace tintra::testing {

namespace {

bool IsLocaleVariable(std::string_view entry) {
  for (std::string_view name : {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="}) {
    if (entry.starts_with(name)) return true;
  }
  return false;
}

std::vector<std::string> ChildEnvironment(const RunSetup& setup) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    if (!IsLocaleVariable(text) && setup.environment.count(std::string(name)) == 0) {
      environment.emplace_back(text);
    }
  }
  for (const auto& [name, value] : setup.environment) environment.push_back(name + "=" + value);
  return environment;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void StartChild(const std::vector<std::string>& arguments, const RunSetup& setup,
                             const std::string& out_path, const std::string& err_path,
                             std::vector<std::string>& environment) {
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  static char program[] = TINTRA_COLORIZE_PATH;
  argv.push_back(program);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  if (!setup.working_folder.empty() && ::chdir(setup.working_folder.c_str()) != 0) ::_exit(126);
  int in = ::open(setup.standard_input_file.c_str(), O_RDONLY);
  int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (in < 0 || out < 0 || err < 0) ::_exit(126);
  ::dup2(in, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  ::close(in);
  ::close(out);
  ::close(err);
  if (setup.close_standard_input) ::close(STDIN_FILENO);
  if (setup.close_standard_output) ::close(STDOUT_FILENO);
  if (setup.unprivileged && !BecomeNobody()) ::_exit(125);
  ::execve(program, argv.data(), envp.data());
  ::_exit(127);
}

}  // namespace

std::string FileMessage(std::string_view file, std::string_view text) {
  return "tintra-colorize: " + std::string(file) + ": " + std::string(text);
}

ProgramRun RunColorize(const std::vector<std::string>& arguments, const RunSetup& setup) {
  TempFolder capture;
  const std::string out_path = capture / "stdout";
  const std::string err_path = capture / "stderr";
  std::vector<std::string> environment = ChildEnvironment(setup);
  ProgramRun run;
  pid_t child = ::fork();
  if (child == 0) StartChild(arguments, setup, out_path, err_path, environment);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadBytes(out_path);
  run.err = ReadBytes(err_path);
  return run;
}

}  // namespace tintra::testing
