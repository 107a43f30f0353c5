// Writing a converted file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace tintra::cli {

// Writes `bytes` as the file `path`. A file that does not exist yet is created and written
// directly: there is no old content to keep, so the detour through a synced temporary file
// (which costs more than the conversion of a large source) buys nothing, and a failed write
// removes the partial file. Anything that exists already, a link included, is replaced the safe
// way, keeping its old content when the write fails.
std::optional<platform::IoError> WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace tintra::cli
