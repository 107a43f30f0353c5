// The type string of a conversion and the colorizer it selects.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tintra {

// The largest source held whole in memory: the dialog's files, whose markup its box must hold,
// and the command line's streams (standard input, pipes, devices). Far beyond real source files
// (a 10 MB amalgamation is large), while its markup, several times the source, still fits the
// memory of a small machine. Longer ones are refused with the read error; the command line maps
// regular files and needs no limit for them.
inline constexpr std::size_t kMaxSourceBytes = std::size_t{128} << 20;

// Rules: a language whose comments, strings and words its syntax file describes.
enum class SourceKind { Cpp, Asm, Unsupported, Rules };

// The text after the last "." of `path`, exactly as typed; the whole path when it has no ".".
std::string_view ExtensionOf(std::string_view path);

// "c" and "cpp" select the C/C++ colorizer, "asm" the assembly one, compared ignoring ASCII case;
// every other type string is unsupported.
SourceKind KindOfType(std::string_view type);

// The text up to its first NUL byte; the whole text when it has none.
std::string_view TextBeforeNul(std::string_view text);

}  // namespace tintra
