#include "platform/user_syntax_folder.h"

#include <gtest/gtest.h>

namespace tintra::platform {
namespace {

struct FolderCase {
  const char* xdg_data_home;  // null: unset
  const char* home;           // null: unset
  std::string folder;
};

// Only an absolute path names a folder: a relative one would put the user's syntax files under
// whatever folder the program was started in.
TEST(UserSyntaxFolder, FollowsTheBaseDirectoryRulesAndNeverTheCurrentFolder) {
  const FolderCase cases[] = {
      {"/x/data", "/home/u", "/x/data/tintra/stx"},
      {"/x/data", "home/u", "/x/data/tintra/stx"},
      {"/x/data", nullptr, "/x/data/tintra/stx"},
      {nullptr, "/home/u", "/home/u/.local/share/tintra/stx"},
      {"", "/home/u", "/home/u/.local/share/tintra/stx"},
      {"data", "/home/u", "/home/u/.local/share/tintra/stx"},
      {nullptr, "home/u", ""},
      {nullptr, ".", ""},
      {"data", "~", ""},
      {nullptr, "", ""},
      {nullptr, nullptr, ""},
  };
  for (const FolderCase& c : cases) {
    EXPECT_EQ(UserSyntaxFolderFor(c.xdg_data_home, c.home), c.folder)
        << (c.xdg_data_home ? c.xdg_data_home : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace tintra::platform
