// The colorizing engine's entry: source bytes in, markup bytes out.
//
// A conversion takes the source kind (which language's comments apply), the dialect (none:
// empty result), the line-number choice, the settings and the word lists as plain inputs;
// loading the lists is the caller's first step. The text is bytes in the system code page or
// UTF-8 (as `encoding` says) and holds no NUL (callers cut it at the first one); its line
// breaks are CR LF (the edge that reads files turns a lone LF into one). Multi-byte characters
// pass through byte by byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/conversion_settings.h"
#include "engine/markup_dialect.h"
#include "engine/source_type.h"
#include "engine/syntax_tables.h"
#include "engine/text_encoding.h"

namespace tintra {

struct ColorizeOptions {
  DialectChoice dialect = MarkupDialect::HTML;
  bool show_line_numbers = false;
  // In code-page text the bytes of a double-byte character are kept together: a "[" that is
  // the second byte of one is not rewritten for bulletin boards.
  TextEncoding encoding = TextEncoding::CodePage;
};

// The markup of `text` as a source of `kind`: C and C++ with block and line comments, x86
// assembly with ";" comments; both with double-quoted strings, listed words and line numbers.
// An unsupported kind gives no markup.
std::string Colorize(SourceKind kind, std::string_view text, const ConversionSettings& settings,
                     const ColorizeOptions& options, const SyntaxTables& tables);

// The same conversion, appended to what `out` already holds. A caller that prepares the buffer
// (its capacity, the memory behind it) and puts text before and after the markup builds a whole
// document without copying the markup.
void AppendColorized(std::string& out, SourceKind kind, std::string_view text,
                     const ConversionSettings& settings, const ColorizeOptions& options,
                     const SyntaxTables& tables);

// The two colorizers by name.
inline std::string ColorizeCpp(std::string_view text, const ConversionSettings& settings,
                               const ColorizeOptions& options, const SyntaxTables& tables) {
  return Colorize(SourceKind::Cpp, text, settings, options, tables);
}
inline std::string ColorizeAsm(std::string_view text, const ConversionSettings& settings,
                               const ColorizeOptions& options, const SyntaxTables& tables) {
  return Colorize(SourceKind::Asm, text, settings, options, tables);
}

// The room a conversion of `text` reserves for its markup: a buffer with this much spare
// capacity is used as it is. Real markup needs less; unusual text can need more, and then the
// buffer grows.
std::size_t MarkupCapacity(std::string_view text, const ConversionSettings& settings,
                           const ColorizeOptions& options);

}  // namespace tintra
