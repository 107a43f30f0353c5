// Reading the "[Language]" section of a syntax file's bytes.
#pragma once

#include <optional>
#include <string_view>

#include "engine/language_rules.h"

namespace tintra {

// The section of `bytes`, when the file has one: the lines after an exact "[Language]" line up
// to the first word-list header. Empty lines and lines starting with ";" explain the file.
struct ParsedLanguageSection {
  bool present = false;
  LanguageSection section;
  std::optional<SyntaxFileError> error;  // the first line that breaks the format
};
ParsedLanguageSection ParseLanguageSection(std::string_view bytes);

}  // namespace tintra
