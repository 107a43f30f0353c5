// What one conversion reads from its language's syntax file: the word lists and, for a language
// the file describes, its rules; with what went wrong, for the program to tell its user.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/language_registry.h"
#include "engine/language_rules.h"
#include "engine/syntax_file.h"
#include "engine/syntax_tables.h"

namespace tintra {

struct LanguageSyntax {
  std::string path;  // the file read
  SyntaxLoad loaded = SyntaxLoad::Loaded;
  std::string reason;     // why the file could not be read
  int reason_errnum = 0;  // the errno behind `reason`, 0 when no system call failed
  // The first line of the file's section that breaks the format: the rules cannot be known,
  // and the text converts as plain text.
  std::optional<SyntaxFileError> section_error;
  LanguageRules rules;
};

// Fills `tables` from the syntax file of `language` in `folders` (see SyntaxFileOf); a built-in
// language reads only the word lists. Without its file the conversion goes on and colours no
// word.
LanguageSyntax LoadLanguageSyntax(const Language& language, const std::vector<std::string>& folders,
                                  SyntaxTables& tables);

}  // namespace tintra
