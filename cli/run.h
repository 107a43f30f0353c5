// The whole run of tintra-colorize, from its arguments to its exit status.
#pragma once

#include <string>
#include <vector>

#include "cli/message_output.h"
#include "cli/standard_streams.h"

namespace tintra::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitConversionFailed = 1;
inline constexpr int kExitUsage = 2;

// `arguments` leaves out the program name; messages go to `messages`, markup, help and version
// to standard output.
int Run(const std::vector<std::string>& arguments, const StandardStreams& streams,
        MessageOutput& messages);

}  // namespace tintra::cli
