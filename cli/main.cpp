#include <iostream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "cli/standard_streams.h"

int main(int argc, char** argv) {
  tintra::cli::StandardStreams streams = tintra::cli::GuardStandardStreams();
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return tintra::cli::Run(arguments, streams, std::cerr);
}
