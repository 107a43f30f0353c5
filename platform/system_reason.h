// The system's reason for a failure in Chinese, the language both programs speak by default.
#pragma once

#include <string>

#include "platform/file_io.h"

namespace tintra::platform {

// The reason as the platform layer wrote it in English (strerror of the C locale and its own
// additions), told from a table of our own texts for the errno values a file tool meets, with
// the additions translated. A value outside the table keeps its English text rather than losing
// it.
std::string ChineseReason(const IoError& error);

// As above for a reason known only as its English text (the engine's syntax-file reader).
std::string ChineseReason(const std::string& english);

}  // namespace tintra::platform
