// x86 assembly: a ";" opens a comment to the end of the line; the rest is shared.
#include "engine/colorizer.h"
#include "engine/markup_writer.h"
#include "engine/source_scanner.h"

namespace tintra {

void AppendColorizedAsm(std::string& out, std::string_view text, const ConversionSettings& settings,
                        const ColorizeOptions& options, const SyntaxTables& tables) {
  if (!options.dialect) return;
  // Absurd counts from a hand-edited settings file must not build gigabyte-long texts.
  MarkupWriter writer(*options.dialect, WithBoundedCounts(settings), options.show_line_numbers,
                      text, options.encoding, std::move(out));
  writer.BeginText();
  SourceScanner scanner(text, writer, tables, ';');
  scanner.Scan([&scanner](const char* at) { return scanner.LineComment(at); });
  out = writer.Finish();
}

std::string ColorizeAsm(std::string_view text, const ConversionSettings& settings,
                        const ColorizeOptions& options, const SyntaxTables& tables) {
  std::string markup;
  AppendColorizedAsm(markup, text, settings, options, tables);
  return markup;
}

}  // namespace tintra
