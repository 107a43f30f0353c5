#include <unistd.h>

#include <csignal>
#include <new>
#include <string>
#include <vector>

#include "cli/message_output.h"
#include "cli/messages.h"
#include "cli/run.h"
#include "cli/standard_streams.h"

int main(int argc, char** argv) {
  // A write past the file-size limit (ulimit -f) then fails with "File too large" and is
  // reported for its file like a full disk, instead of ending the program and the batch.
  std::signal(SIGXFSZ, SIG_IGN);
  tintra::cli::StandardStreams streams = tintra::cli::GuardStandardStreams();
  tintra::cli::DescriptorMessages messages(STDERR_FILENO);
  int status = tintra::cli::kExitConversionFailed;
  // Each conversion handles its own lack of memory; this catches it outside of one (arguments
  // of gigabytes, the settings file).
  try {
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    status = tintra::cli::Run(arguments, streams, messages);
  } catch (const std::bad_alloc&) {
    messages << tintra::cli::message::NotEnoughMemory() << '\n';
    return tintra::cli::kExitConversionFailed;
  }
  if (auto error = tintra::cli::CloseStandardOutput()) {
    tintra::cli::ReportStandardOutputError(*error, messages);
    status = tintra::cli::kExitConversionFailed;
  }
  return status;
}
