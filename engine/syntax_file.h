// Reading a syntax file: "[Keyword]", "[Macro]" and "[Register]" sections, one entry per line.
//
// Syntax files lie in a folder "stx" beside the executable and are named after the type string
// folded to lower case ("ASM" finds asm.stx), so that a case-sensitive file system finds the
// same file the type names.
#pragma once

#include <string>
#include <string_view>

#include "engine/syntax_tables.h"

namespace tintra {

// The three lists of a syntax file's bytes, read as a text-mode reader would: lines end at LF,
// a CR directly before the LF is dropped, the last line needs no terminator.
SyntaxTables ParseSyntaxText(std::string_view bytes);

// folder + "/" + type folded to ASCII lower case + ".stx".
std::string SyntaxFilePath(std::string_view folder, std::string_view type);

enum class SyntaxLoad { Loaded, CannotOpen };

// Empties `tables`, then fills it from the syntax file for `type` in `folder`. When the file
// cannot be opened the lists stay empty and CannotOpen comes back.
SyntaxLoad LoadSyntaxTables(std::string_view folder, std::string_view type, SyntaxTables& tables);

}  // namespace tintra
