// Writing a converted file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace tintra::cli {

// Writes `bytes` as the file `path`, new or old alike, through an unnamed file that takes the
// name only when complete: a failure or a kill leaves the old file, or no file, never a part.
// The page is made from its source and can be made again, so it is not synced to the disk (a
// sync cost 30-65 ms per large page); a rename already keeps it whole against crashes and kills.
std::optional<platform::IoError> WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace tintra::cli
