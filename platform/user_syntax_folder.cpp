#include "platform/user_syntax_folder.h"

#include <cstdlib>
#include <utility>

#include "platform/user_base_folder.h"

namespace tintra::platform {

std::string UserSyntaxFolderFor(const char* xdg_data_home, const char* home) {
  const std::string data = UserBaseFolder(xdg_data_home, home, ".local/share");
  return data.empty() ? data : data + "/tintra/stx";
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
