// The system's reason for a failure, in the language of the messages.
#pragma once

#include <string>

#include "cli/message_language.h"
#include "platform/file_io.h"

namespace tintra::cli {

// English: the reason as the platform layer wrote it (strerror of the C locale and its own
// additions). Chinese: the same reason from a table of our own texts for the errno values a
// file tool meets, and the platform's additions translated; a value outside the table keeps its
// English text rather than losing it.
std::string LocalizedReason(const platform::IoError& error, Language language);

// As above for a reason known only as its English text (the engine's syntax-file reader).
std::string LocalizedReason(const std::string& english, Language language);

}  // namespace tintra::cli
