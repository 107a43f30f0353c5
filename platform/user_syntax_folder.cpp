#include "platform/user_syntax_folder.h"

#include <cstdlib>
#include <utility>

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

std::vector<std::string> SyntaxFoldersAfter(std::string packaged) {
  std::vector<std::string> folders{std::move(packaged)};
  std::string user = UserSyntaxFolder();
  if (!user.empty()) folders.push_back(std::move(user));
  return folders;
}

}  // namespace tintra::platform
