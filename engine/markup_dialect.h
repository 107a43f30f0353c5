// The markup languages a conversion can write, and everything that sets one apart: one table
// per dialect. A place that needs to know which dialect it writes reads the table, or switches
// over every value, so that a new dialect does not compile until each such place handles it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tintra {

enum class MarkupDialect { HTML, UBB };

// The dialect as the dialog's radios report it: empty when neither radio is checked, in which
// case a colorizer writes nothing at all.
using DialectChoice = std::optional<MarkupDialect>;

struct DialectRules {
  // A colour run: prefix, "#RRGGBB", suffix, the text, closing.
  std::string_view opening_prefix;
  std::string_view opening_suffix;
  std::string_view closing;
  std::string_view quote;
  std::string_view space_unit;  // one unit of a tab or of the line-number indent
  std::string_view lt;
  std::string_view gt;
  std::string_view ampersand;
  std::string_view bracket;
  // The space switch applies: a space may be written as a unit.
  bool spaces_as_units;
  // What a CR LF becomes; empty where the line-break switch chooses between "<br>" and CR LF.
  std::string_view break_text;
  // Without line numbers the source's LF is copied after the break text, which stands for the
  // CR alone.
  bool lf_follows_break;
  // A run may stand inside another: the line-number run inside a comment's. Where runs do not
  // nest, the comment's run is closed around the line number.
  bool runs_nest;
  // How many times the source the markup of real code comes to, at most.
  std::size_t size_factor;
  // The output file's suffix.
  std::string_view file_suffix;
  // A whole page with a head and a title can be written around the markup.
  bool has_page;
};

inline constexpr DialectRules kHtmlRules = {
    .opening_prefix = "<font color=",
    .opening_suffix = ">",
    .closing = "</font>",
    .quote = "&quot;",
    .space_unit = "&nbsp;",
    .lt = "&lt;",
    .gt = "&gt;",
    // "&" starts an entity in HTML; forums escape it themselves.
    .ampersand = "&amp;",
    .bracket = "[",
    .spaces_as_units = true,
    .break_text = {},
    .lf_follows_break = true,
    .runs_nest = true,
    // HTML markup of real code is two to five times the source (assembly with its tabs the most).
    .size_factor = 6,
    .file_suffix = ".htm",
    .has_page = true,
};
inline constexpr DialectRules kUbbRules = {
    .opening_prefix = "[color=",
    .opening_suffix = "]",
    .closing = "[/color]",
    .quote = "\"",
    .space_unit = " ",
    .lt = "<",
    .gt = ">",
    .ampersand = "&",
    // A "[" could start a tag on a forum: an empty bold pair right after it makes it plain text
    // in every BBCode engine, and it renders as nothing.
    .bracket = "[[b][/b]",
    .spaces_as_units = false,
    .break_text = "\r\n",
    .lf_follows_break = false,
    .runs_nest = false,
    .size_factor = 3,
    .file_suffix = ".ubb",
    .has_page = false,
};

constexpr const DialectRules& RulesOf(MarkupDialect dialect) {
  switch (dialect) {
    case MarkupDialect::HTML:
      return kHtmlRules;
    case MarkupDialect::UBB:
      return kUbbRules;
  }
  return kHtmlRules;  // not reached: every value is listed above
}

}  // namespace tintra
