// x86 assembly: a ";" opens a comment to the end of the line; the rest is shared.
#include "engine/language_scanners.h"

namespace tintra {

void ScanAsm(SourceScanner& scanner) {
  scanner.Scan([&scanner](const char* at) { return scanner.LineComment(at); });
}

}  // namespace tintra
