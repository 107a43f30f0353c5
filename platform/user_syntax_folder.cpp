#include "platform/user_syntax_folder.h"

#include <cstdlib>

namespace tintra::platform {

std::string UserSyntaxFolder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home && data_home[0] == '/') return std::string(data_home) + "/tintra/stx";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/tintra/stx";
  return {};
}

}  // namespace tintra::platform
