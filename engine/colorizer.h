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
#include "engine/language_rules.h"
#include "engine/markup_dialect.h"
#include "engine/markup_sink.h"
#include "engine/source_type.h"
#include "engine/syntax_tables.h"
#include "engine/text_encoding.h"

namespace tintra {

struct ColorizeOptions {
  DialectChoice dialect = MarkupDialect::HTML;
  bool show_line_numbers = false;
  // In code-page text the bytes of a double-byte character are kept together: a second byte
  // that is a "[" is not rewritten for bulletin boards, one that is a letter starts no word and
  // one that is a backslash protects no quote.
  TextEncoding encoding = TextEncoding::CodePage;
  // The rules of a SourceKind::Rules conversion (which writes nothing without them).
  const LanguageRules* rules = nullptr;
};

// The markup of `text` as a source of `kind`: C and C++ with block and line comments, x86
// assembly with ";" comments; both with double-quoted strings, listed words and line numbers;
// SourceKind::Rules as `options.rules` say. An unsupported kind gives no markup.
std::string Colorize(SourceKind kind, std::string_view text, const ConversionSettings& settings,
                     const ColorizeOptions& options, const SyntaxTables& tables);

// The same conversion streamed: the markup goes to `sink` a block of `block_size` bytes at a
// time (larger only where one piece of markup is), so memory does not grow with the output.
inline constexpr std::size_t kDefaultStreamBlock = std::size_t{1} << 20;
void StreamColorized(MarkupSink& sink, SourceKind kind, std::string_view text,
                     const ConversionSettings& settings, const ColorizeOptions& options,
                     const SyntaxTables& tables, std::size_t block_size = kDefaultStreamBlock);

// The two colorizers by name.
inline std::string ColorizeCpp(std::string_view text, const ConversionSettings& settings,
                               const ColorizeOptions& options, const SyntaxTables& tables) {
  return Colorize(SourceKind::Cpp, text, settings, options, tables);
}
inline std::string ColorizeAsm(std::string_view text, const ConversionSettings& settings,
                               const ColorizeOptions& options, const SyntaxTables& tables) {
  return Colorize(SourceKind::Asm, text, settings, options, tables);
}

}  // namespace tintra
