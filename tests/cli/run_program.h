// Runs the built tintra-colorize as a user would and collects what it printed.
#pragma once

#include <string>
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
};

ProgramRun RunColorize(const std::vector<std::string>& arguments, const RunSetup& setup = {});

}  // namespace tintra::testing
