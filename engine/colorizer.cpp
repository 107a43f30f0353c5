// The one set-up of every conversion: the writer with its texts, the first line number, then
// the language's scan.
#include "engine/colorizer.h"

#include "engine/data_scanner.h"
#include "engine/language_scanners.h"
#include "engine/markup_writer.h"

namespace tintra {
namespace {

bool WritesMarkup(SourceKind kind, const ColorizeOptions& options) {
  return options.dialect && kind != SourceKind::Unsupported &&
         (kind != SourceKind::Rules || options.rules);
}

void Scan(MarkupWriter& writer, SourceKind kind, std::string_view text, const SyntaxTables& tables,
          const ColorizeOptions& options) {
  writer.BeginText();
  if (kind == SourceKind::Rules) {
    ScanWithRules(text, writer, tables, *options.rules);
    return;
  }
  const bool assembly = kind == SourceKind::Asm;
  SourceScanner scanner(text, writer, tables, assembly ? kAsmCommentLead : kCppCommentLead);
  if (assembly) {
    ScanAsm(scanner);
  } else {
    ScanCpp(scanner);
  }
}

}  // namespace

std::string Colorize(SourceKind kind, std::string_view text, const ConversionSettings& settings,
                     const ColorizeOptions& options, const SyntaxTables& tables) {
  if (!WritesMarkup(kind, options)) return {};
  // Absurd counts from a hand-edited settings file must not build gigabyte-long texts.
  MarkupWriter writer(*options.dialect, WithBoundedCounts(settings), options.show_line_numbers,
                      text, options.encoding);
  Scan(writer, kind, text, tables, options);
  return writer.Finish();
}

void StreamColorized(MarkupSink& sink, SourceKind kind, std::string_view text,
                     const ConversionSettings& settings, const ColorizeOptions& options,
                     const SyntaxTables& tables, std::size_t block_size) {
  if (!WritesMarkup(kind, options)) return;
  MarkupWriter writer(*options.dialect, WithBoundedCounts(settings), options.show_line_numbers,
                      text, options.encoding, sink, block_size);
  Scan(writer, kind, text, tables, options);
  writer.Finish();
}

}  // namespace tintra
