// C and C++: what sets them apart is the "/" that may open a block or a line comment.
#include "engine/language_scanners.h"
#include "engine/markup_writer.h"

namespace tintra {
namespace {

class CppComments {
 public:
  explicit CppComments(SourceScanner& scanner)
      : scanner_(scanner), block_(scanner.StopsAt({'/'})) {}

  // A "/" at `at`: "/*" opens a block comment, "//" a line comment, any other is copied.
  const char* AtSlash(const char* at) {
    if (scanner_.NextIs(at, '*')) return BlockComment(at);
    if (scanner_.NextIs(at, '/')) return scanner_.LineComment(at);
    scanner_.writer().Copy('/');
    return at + 1;
  }

 private:
  // From "/*" to the first "*/" after it; the "*" of the opening never closes it, so "/*/" is
  // still open. An unterminated comment is closed at the end of the text. The stretches stop at
  // "/" rather than at "*": comment lines often begin with "*" and rarely hold a "/", and a "*"
  // comes out as itself either way.
  const char* BlockComment(const char* at) {
    MarkupWriter& writer = scanner_.writer();
    const char* const end = scanner_.end();
    writer.Open(RunClass::Comment);
    writer.Copy("/*", 2);
    at += 2;
    const char* const body = at;
    while (true) {
      at = writer.Expand(at, end, block_);
      if (at == end) break;
      if (*at == '/') {
        writer.Copy('/');
        if (at > body && at[-1] == '*') {
          writer.Close();
          return at + 1;
        }
        ++at;
      } else {
        at = scanner_.CarriageReturn<&MarkupWriter::LineBreakInBlockComment>(at);
      }
    }
    writer.Close();
    return at;
  }

  SourceScanner& scanner_;
  ByteSet block_;
};

}  // namespace

void ScanCpp(SourceScanner& scanner) {
  CppComments comments(scanner);
  scanner.Scan([&comments](const char* at) { return comments.AtSlash(at); });
}

}  // namespace tintra
