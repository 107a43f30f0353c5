// The documentation of tintra-colorize, written once and shown two ways: as --help prints it and
// as its man page.
#pragma once

#include <string>
#include <string_view>

namespace tintra::cli {

// What --help prints.
std::string HelpText();

// The man page tintra-colorize(1) in roff, the same text as the help and a few sections more.
std::string ManPage(std::string_view version);

}  // namespace tintra::cli
