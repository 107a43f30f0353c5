#include "cli/output_file.h"

namespace tintra::cli {

std::optional<platform::IoError> WriteOutputFile(const std::string& path, std::string_view bytes) {
  return platform::WriteFileReplacing(path, bytes, platform::Durability::AgainstKill);
}

}  // namespace tintra::cli
