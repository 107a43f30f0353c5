// The one set-up of every conversion: the writer with its texts, the first line number, then
// the language's scan.
#include "engine/colorizer.h"

#include "engine/language_scanners.h"
#include "engine/markup_writer.h"

namespace tintra {

void AppendColorized(std::string& out, SourceKind kind, std::string_view text,
                     const ConversionSettings& settings, const ColorizeOptions& options,
                     const SyntaxTables& tables) {
  if (!options.dialect || kind == SourceKind::Unsupported) return;
  // Absurd counts from a hand-edited settings file must not build gigabyte-long texts.
  MarkupWriter writer(*options.dialect, WithBoundedCounts(settings), options.show_line_numbers,
                      text, options.encoding, std::move(out));
  writer.BeginText();
  const bool assembly = kind == SourceKind::Asm;
  SourceScanner scanner(text, writer, tables, assembly ? kAsmCommentLead : kCppCommentLead);
  if (assembly) {
    ScanAsm(scanner);
  } else {
    ScanCpp(scanner);
  }
  out = writer.Finish();
}

std::string Colorize(SourceKind kind, std::string_view text, const ConversionSettings& settings,
                     const ColorizeOptions& options, const SyntaxTables& tables) {
  std::string markup;
  AppendColorized(markup, kind, text, settings, options, tables);
  return markup;
}

}  // namespace tintra
