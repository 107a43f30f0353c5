// The scanner of the languages whose rules come from their syntax files: comments, strings and
// words as the rules say, on the same per-context byte tables and loops as the built-in ones.
#pragma once

#include <string_view>

#include "engine/language_rules.h"
#include "engine/markup_writer.h"
#include "engine/syntax_tables.h"

namespace tintra {

// Walks the whole text with the writer already set up and its first line number written.
void ScanWithRules(std::string_view text, MarkupWriter& writer, const SyntaxTables& tables,
                   const LanguageRules& rules);

}  // namespace tintra
