#include "platform/user_syntax_folder.h"

#include <cstdlib>

namespace tintra::platform {

namespace {

bool IsAbsolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

}  // namespace

std::string UserSyntaxFolderFor(const char* xdg_data_home, const char* home) {
  if (IsAbsolute(xdg_data_home)) return std::string(xdg_data_home) + "/tintra/stx";
  if (IsAbsolute(home)) return std::string(home) + "/.local/share/tintra/stx";
  return {};
}

std::string UserSyntaxFolder() {
  return UserSyntaxFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace tintra::platform
