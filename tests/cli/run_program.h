// Runs the built tintra-colorize as a user would and collects what it printed.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tintra::testing {

struct ProgramRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

struct RunSetup {
  std::string working_folder;  // empty: the test's own
  std::string standard_input_file = "/dev/null";
  bool close_standard_input = false;
  bool close_standard_output = false;
  // Run as the user "nobody" when the tests run as root, so permission checks apply.
  bool unprivileged = false;
  // Set over the test's environment, from which LANGUAGE, LC_ALL, LC_MESSAGES and LANG are
  // left out: without them the program speaks its own language, Chinese.
  std::map<std::string, std::string> environment;
};

// A message about a file as the program writes it: "tintra-colorize: FILE: text".
std::string FileMessage(std::string_view file, std::string_view text);

ProgramRun RunColorize(const std::vector<std::string>& arguments, const RunSetup& setup = {});

}  // namespace tintra::testing
