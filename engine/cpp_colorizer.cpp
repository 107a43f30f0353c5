// C and C++: what sets them apart is the "/" that may open a block or a line comment.
#include "engine/colorizer.h"
#include "engine/markup_writer.h"
#include "engine/source_scanner.h"

namespace tintra {
namespace {

class CppComments {
 public:
  explicit CppComments(SourceScanner& scanner)
      : scanner_(scanner), block_(scanner.ContentKinds({{'*', ByteKind::Star}})) {}

  // A "/" at `at`: "/*" opens a block comment, "//" a line comment, any other is copied.
  std::size_t AtSlash(std::size_t at) {
    const bool has_next = at + 1 < scanner_.size();
    if (has_next && scanner_.ByteAt(at + 1) == '*') return BlockComment(at);
    if (has_next && scanner_.ByteAt(at + 1) == '/') return scanner_.LineComment(at);
    scanner_.writer().Copy('/');
    return at + 1;
  }

 private:
  // From "/*" to the first "*/" after it; the "*" of the opening never closes it, so "/*/" is
  // still open. An unterminated comment is closed at the end of the text.
  std::size_t BlockComment(std::size_t at) {
    MarkupWriter& writer = scanner_.writer();
    writer.Open(RunClass::Comment);
    writer.Copy("/*");
    at += 2;
    while (true) {
      at = scanner_.CopyPlain(at, block_);
      if (at == scanner_.size()) break;
      switch (block_[scanner_.ByteAt(at)]) {
        case ByteKind::Star:
          if (at + 1 < scanner_.size() && scanner_.ByteAt(at + 1) == '/') {
            writer.Copy("*/");
            writer.Close();
            return at + 2;
          }
          writer.Copy('*');
          ++at;
          break;
        case ByteKind::CarriageReturn:
          at = scanner_.CarriageReturn(at, &MarkupWriter::LineBreakInBlockComment);
          break;
        default:
          writer.Rewrite(scanner_.ByteAt(at++));
          break;
      }
    }
    writer.Close();
    return at;
  }

  SourceScanner& scanner_;
  ByteKinds block_;
};

}  // namespace

std::string ColorizeCpp(std::string_view text, const ConversionSettings& settings,
                        const ColorizeOptions& options, const SyntaxTables& tables) {
  if (!options.dialect) return {};
  // Absurd counts from a hand-edited settings file must not build gigabyte-long texts.
  MarkupWriter writer(*options.dialect, WithBoundedCounts(settings), options.show_line_numbers,
                      text);
  writer.BeginText();
  SourceScanner scanner(text, writer, tables, '/');
  CppComments comments(scanner);
  scanner.Scan([&comments](std::size_t at) { return comments.AtSlash(at); });
  return writer.Finish();
}

}  // namespace tintra
