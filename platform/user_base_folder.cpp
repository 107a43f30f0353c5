#include "platform/user_base_folder.h"

namespace tintra::platform {

namespace {

bool IsAbsolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

}  // namespace

std::string UserBaseFolder(const char* xdg_home, const char* home, std::string_view under_home) {
  if (IsAbsolute(xdg_home)) return xdg_home;
  if (IsAbsolute(home)) return std::string(home) + "/" + std::string(under_home);
  return {};
}

}  // namespace tintra::platform
