// Reading the "[Language]" section of a syntax file's bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/language_rules.h"

namespace tintra {

// The part of a syntax file before its first word-list header, which holds the section, is read
// within this many bytes: every language's registry row reads it, and a huge head must not make
// every conversion slow. The section's keys need a few hundred bytes.
inline constexpr std::size_t kMaxLanguageHeadBytes = std::size_t{64} << 10;

// The section of `bytes`, when the file has one: the lines after an exact "[Language]" line up
// to the first word-list header. Empty lines and lines starting with ";" explain the file.
// A line before the first word-list header that ends past kMaxLanguageHeadBytes ends the
// reading: a section standing there is broken at that line, and one not yet begun is none.
struct ParsedLanguageSection {
  bool present = false;
  LanguageSection section;
  std::optional<SyntaxFileError> error;  // the first line that breaks the format
};
ParsedLanguageSection ParseLanguageSection(std::string_view bytes);

// The same names (label, extensions, file names, interpreters) and presence, for choosing a
// language at each start without reading the rules of every other one: the rules are left at
// their defaults. Their keys are still judged, but their values only where a name
// follows them (a name after a broken rule is not the language's); a fault in a rule's value
// after the last name is left to the reading of the whole section.
ParsedLanguageSection ParseLanguageNames(std::string_view bytes);

// True for a line that opens a word list, which ends the section.
bool IsWordListHeader(std::string_view line);

}  // namespace tintra
