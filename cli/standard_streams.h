// Standard input, output and error as the program found them at start.
#pragma once

namespace tintra::cli {

struct StandardStreams {
  bool input_closed = false;
  bool output_closed = false;
};

// A closed standard descriptor is filled with /dev/null, so that no file opened later takes its
// number and receives markup or messages by mistake. What was closed is remembered, so that
// reading a closed standard input or writing a closed standard output still fails cleanly.
StandardStreams GuardStandardStreams();

}  // namespace tintra::cli
