// Conversion between UTF-8 and the GB2312 code page of the program's text bytes.
//
// GB18030 is used for both directions: it is the superset of GB2312 that encodes every
// character, with the same bytes as GB2312 for GB2312 text, so nothing is lost on the way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tintra::platform {

// Empty when `utf8` is not valid UTF-8.
std::optional<std::string> Gb18030FromUtf8(std::string_view utf8);

// Empty when `gb` is not valid GB18030.
std::optional<std::string> Utf8FromGb18030(std::string_view gb);

}  // namespace tintra::platform
