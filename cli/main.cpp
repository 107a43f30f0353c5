#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "cli/run.h"
#include "cli/standard_streams.h"

int main(int argc, char** argv) {
  tintra::cli::StandardStreams streams = tintra::cli::GuardStandardStreams();
  // Each conversion handles its own lack of memory; this catches it outside of one (arguments
  // of gigabytes, the settings file).
  try {
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tintra::cli::Run(arguments, streams, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << tintra::cli::message::NotEnoughMemory() << '\n';
    return tintra::cli::kExitConversionFailed;
  }
}
