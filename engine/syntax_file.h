// Reading a syntax file: "[Keyword]", "[Macro]" and "[Register]" sections, one entry per line.
//
// Syntax files lie in a folder "stx" beside the executable and are named after the type string
// folded to lower case ("ASM" finds asm.stx), so that a case-sensitive file system finds the
// same file the type names.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/language_section.h"
#include "engine/syntax_tables.h"

namespace tintra {

// The three lists of a syntax file's bytes, read as a text-mode reader would: lines end at LF,
// a CR directly before the LF is dropped, the last line needs no terminator.
SyntaxTables ParseSyntaxText(std::string_view bytes);
// The same from bytes the tables then keep, so that the lists view them without a copy; with
// `word_bytes`, indexed as SyntaxTables::IndexWordsOf would.
SyntaxTables ParseSyntaxBuffer(std::string bytes,
                               const std::array<bool, 256>* word_bytes = nullptr);

// folder + "/" + type folded to ASCII lower case + ".stx".
std::string SyntaxFilePath(std::string_view folder, std::string_view type);

// Far beyond any real word list (a million entries take about 11 MB); a larger file, or a
// device that never ends, is refused.
inline constexpr std::size_t kMaxSyntaxFileBytes = std::size_t{64} << 20;

enum class SyntaxLoad {
  Loaded,
  CannotOpen,  // missing, a folder, no access
  CannotRead,  // there, but not a regular file, larger than kMaxSyntaxFileBytes, or unreadable
};

// Empties `tables`, then fills it from the syntax file for `type` in `folder`. When the file
// cannot be opened or read the lists stay empty; for CannotRead, `reason` (when given) tells
// why, in the words of the system's error texts ("Not a regular file", "File too large; ..."),
// and `reason_errnum` (when given) the errno behind it, 0 when no system call failed, so that a
// program may tell it in another language without reading the English text.
// Only a regular file is opened, so a FIFO or a device never blocks or floods the reader.
SyntaxLoad LoadSyntaxTables(std::string_view folder, std::string_view type, SyntaxTables& tables,
                            std::string* reason = nullptr, int* reason_errnum = nullptr);

// The same from the file at `path`, with its "[Language]" section read into `section` (when
// given). A section that breaks the format leaves the lists empty: the language's rules cannot
// be known, so neither are its words. A section's word bytes decide which entries can match.
SyntaxLoad LoadSyntaxFile(const std::string& path, SyntaxTables& tables,
                          ParsedLanguageSection* section, std::string* reason = nullptr,
                          int* reason_errnum = nullptr);

}  // namespace tintra
