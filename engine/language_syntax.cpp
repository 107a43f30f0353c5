#include "engine/language_syntax.h"

#include <utility>

#include "engine/language_section.h"

namespace tintra {

LanguageSyntax LoadLanguageSyntax(const Language& language, const std::vector<std::string>& folders,
                                  SyntaxTables& tables) {
  LanguageSyntax syntax;
  syntax.path = SyntaxFileOf(language, folders);
  const bool described = language.kind == SourceKind::Rules;
  ParsedLanguageSection section;
  syntax.loaded =
      LoadSyntaxFile(syntax.path, tables, described ? &section : nullptr, &syntax.reason,
                                 &syntax.reason_errnum);
  if (section.error) {
    syntax.section_error = std::move(section.error);
  } else if (section.present) {
    syntax.rules = std::move(section.section.rules);
  }
  return syntax;
}

}  // namespace tintra
