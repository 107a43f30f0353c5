// What sets the two languages apart, on the shared scanner: each walks a whole text with the
// writer already set up and its first line number written.
#pragma once

#include "engine/source_scanner.h"

namespace tintra {

// Where a comment lead byte may open a comment: "/" for C and C++, ";" for assembly.
inline constexpr unsigned char kCppCommentLead = '/';
inline constexpr unsigned char kAsmCommentLead = ';';

// C and C++: a "/" may open a block or a line comment.
void ScanCpp(SourceScanner& scanner);
// x86 assembly: a ";" opens a comment to the end of the line.
void ScanAsm(SourceScanner& scanner);

}  // namespace tintra
