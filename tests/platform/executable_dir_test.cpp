#include "platform/executable_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/platform/temp_folder.h"

namespace tintra::platform {
namespace {

TEST(ExecutableDirectory, IsTheFolderOfThisTestProgram) {
  std::string folder = ExecutableDirectory();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + "/platform_tests"));
}

TEST(CurrentDirectory, FollowsTheProcess) {
  testing::TempFolder folder;
  std::string before = CurrentDirectory();
  ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
  std::string now = CurrentDirectory();
  ASSERT_EQ(::chdir(before.c_str()), 0);
  EXPECT_EQ(now, std::filesystem::canonical(folder.Path()).string());
  EXPECT_EQ(before, std::filesystem::current_path().string());
}

}  // namespace
}  // namespace tintra::platform
