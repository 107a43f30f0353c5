// The options of tintra-colorize, once: the parser, --help and the man page all read this table,
// so an option cannot be parsed without being documented, nor documented without being parsed.
#pragma once

#include <span>
#include <string_view>

namespace tintra::cli {

// Values above every character, so that getopt's return tells a long option from a short one.
enum class OptionId {
  Type = 256,
  Dialect,
  LineNumbers,
  Document,
  Output,
  OutputDir,
  Settings,
  StxDir,
  Encoding,
  Quiet,
  Jobs,
  ListTypes,
  Help,
  Version,
};

struct OptionEntry {
  OptionId id;
  char short_name;              // '\0': a long option only
  std::string_view long_name;   // without the leading "--"
  std::string_view value_name;  // empty: the option takes no value
  std::string_view description;
};

std::span<const OptionEntry> OptionTable();

}  // namespace tintra::cli
