// Where source text comes in from a file or a pipe, for both programs: the bytes as the engine
// expects them.
//
// Files on this system end their lines with a lone LF, while the colorizers break lines at
// CR LF only, the way the dialog's edit box hands its text over. Here every lone LF becomes
// CR LF (CR LF and a lone CR stay as they are, so a CR LF file converts exactly as before).
// A text that is valid UTF-8 and holds a byte of 0x80 or above is UTF-8, and its leading
// byte-order mark is not text; any other text (GB2312/GBK, or pure ASCII) is in the code page.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/text_encoding.h"

namespace tintra::platform {

struct SourceText {
  std::string_view text;  // inside the buffer it was prepared from
  TextEncoding encoding = TextEncoding::CodePage;
};

// Prepares the bytes read from a source for a conversion: cut at the first NUL, lone LFs turned
// into CR LF in `bytes` itself, the encoding judged and a UTF-8 byte-order mark left out of the
// returned text.
SourceText PrepareSourceText(std::string& bytes);

// Told how far a pass over `bytes` has read: the bytes before it are not needed again by that
// pass (a later one starts from the beginning).
using PassedBytes = std::function<void(std::size_t offset)>;

// The same for bytes that must stay as they are, such as a mapped file: the text is a view into
// `bytes` where no line end changes, else into `copy`, which then holds the prepared text. The
// passes over `bytes` go in pieces and report to `passed` after each.
SourceText PrepareMappedText(std::string_view bytes, std::string& copy,
                             const PassedBytes& passed = {});

// True for valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) that holds at
// least one byte of 0x80 or above.
bool IsUtf8Text(std::string_view bytes);

// Every LF not preceded by a CR becomes CR LF, in place.
void ExpandLoneLineFeeds(std::string& bytes);

}  // namespace tintra::platform
