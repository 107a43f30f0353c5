// Where source text comes in from a file or a pipe, for both programs: the bytes as the engine
// expects them.
//
// The colorizers break lines at CR LF only, the way the dialog's edit box hands its text over.
// Files end their lines with a lone LF on this system and with a lone CR on old Macs; here every
// lone LF and every lone CR becomes CR LF (a CR LF file converts exactly as before).
// The encoding is the user's choice or, by default, judged: text that is not valid UTF-8, or
// holds no byte of 0x80 or above, is in the code page (GB2312/GBK); valid UTF-8 with a
// byte-order mark is UTF-8; other valid UTF-8 is weighed against its code-page reading (see
// EncodingJudge), since many short GB2312 words are valid UTF-8 too. A UTF-8 text's leading
// byte-order mark is not text.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text_encoding.h"
#include "platform/expanded_window.h"

namespace tintra::platform {

// How a source's bytes are to be read: judged from the text, or as the user says.
enum class EncodingChoice { Auto, Gbk, Utf8 };

// "auto", "gbk" or "utf-8" in any case; empty for anything else.
std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name);
// The name ParseEncodingChoice reads back.
std::string_view EncodingChoiceName(EncodingChoice choice);

struct SourceText {
  std::string_view text;  // inside the buffer it was prepared from
  TextEncoding encoding = TextEncoding::CodePage;
};

// Prepares the bytes read from a source for a conversion: cut at the first NUL, lone LFs and CRs
// turned into CR LF in `bytes` itself, the encoding chosen or judged and a UTF-8 byte-order mark
// left out of the returned text.
SourceText PrepareSourceText(std::string& bytes, EncodingChoice choice = EncodingChoice::Auto);

// Told how far a pass over `bytes` has read: the bytes before it are not needed again by that
// pass (a later one starts from the beginning).
using PassedBytes = std::function<void(std::size_t offset)>;

// The same for bytes that must stay as they are, such as a mapped file: the text is a view into
// `bytes` where no line end changes, else into `copy`, which then holds the prepared text. The
// passes over `bytes` go in pieces and report to `passed` after each.
SourceText PrepareMappedText(std::string_view bytes, std::string& copy,
                             const PassedBytes& passed = {},
                             EncodingChoice choice = EncodingChoice::Auto);

// Where a mapped source's prepared text is kept when it cannot be the mapping itself.
struct PreparedStore {
  std::string copy;
  std::unique_ptr<ExpandedWindow> window;
};

// The same, for a mapped source that must stay mapped while its text is read: a source of
// `layout.from_size` bytes or more whose line ends change is read through a window made as it
// is read (see ExpandedWindow), else (or where no window can be made) into `store.copy`.
SourceText PrepareMappedText(std::string_view bytes, PreparedStore& store,
                             const PassedBytes& passed, EncodingChoice choice,
                             const WindowLayout& layout = {});

// True for valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) that holds at
// least one byte of 0x80 or above.
bool IsUtf8Text(std::string_view bytes);

// Every LF not preceded by a CR and every CR not followed by an LF becomes CR LF, in place.
void ExpandLoneLineEnds(std::string& bytes);

}  // namespace tintra::platform
