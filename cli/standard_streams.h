// Standard input, output and error as the program found them at start, and the end of standard
// output as GNU tools check it: output that could not be written is an error, not a success.
#pragma once

#include <optional>
#include <string>

#include "cli/message_output.h"
#include "platform/file_io.h"

namespace tintra::cli {

struct StandardStreams {
  bool input_closed = false;
  bool output_closed = false;
};

// A closed standard descriptor is filled, so that no file opened later takes its number and
// receives markup or messages by mistake: input and error with /dev/null, output with /dev/full,
// where every write fails, so that nothing meant for it is ever lost in silence. What was
// closed is remembered, so that reading a closed standard input or writing a closed standard
// output fails cleanly with "Bad file descriptor".
StandardStreams GuardStandardStreams();

// True when `path` names the file standard output was filled with (/dev/stdout, /dev/fd/1 and
// the like after standard output was closed).
bool NamesClosedStandardOutput(const std::string& path, const StandardStreams& streams);

// "tintra-colorize: standard output (No space left on device)".
void ReportStandardOutputError(const platform::IoError& error, MessageOutput& messages);

// Closes standard output at the end of the run; a file system that reports a failed write only
// at close (NFS, a full disk on some) makes this an error.
std::optional<platform::IoError> CloseStandardOutput();

}  // namespace tintra::cli
