#include "cli/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tintra::cli {
namespace {

struct ReasonCase {
  int errnum;
  std::string what;
  std::string chinese;
};

TEST(LocalizedReason, GivesTheChineseTextAndKeepsWhatItHasNone) {
  const std::vector<ReasonCase> cases = {
      {ENOENT, std::strerror(ENOENT), "没有那个文件或目录"},
      {EACCES,
       "Permission denied; its folder takes no new file, and the old file is left as it was",
       "权限不够；其所在文件夹无法创建新文件，原文件保持不变"},
      {EFBIG, "File too large; at most 4 MiB are read", "文件过大；最多读取 4 MiB"},
      {EFBIG, "File too large; at most 128 MiB are read from a stream",
       "文件过大；最多读取 128 MiB（来自流）"},
      {EINVAL, "Not a regular file", "不是普通文件"},
      // No Chinese text for this value: the English one is kept, not lost.
      {ECHILD, std::strerror(ECHILD), std::strerror(ECHILD)},
      // A text that is not the value's own is translated by its phrases only.
      {EIO, "the file became shorter while it was read",
       "the file became shorter while it was read"},
  };
  for (const ReasonCase& c : cases) {
    const platform::IoError error{c.errnum, c.what};
    EXPECT_EQ(LocalizedReason(error, Language::Chinese), c.chinese) << c.what;
    EXPECT_EQ(LocalizedReason(error, Language::English), c.what);
  }
}

// The syntax reader hands over only the English text; the longest known text at its start
// decides the value.
TEST(LocalizedReason, FindsTheValueOfAnEnglishText) {
  const std::pair<std::string, std::string> cases[] = {
      {std::strerror(ENXIO), "没有那个设备或地址"},
      {std::strerror(ENODEV), "没有那个设备"},
      {std::strerror(EIO), "输入/输出错误"},
      {std::string(std::strerror(EFBIG)) + "; at most 1 MiB are read", "文件过大；最多读取 1 MiB"},
      {"Not a regular file", "不是普通文件"},
      {"something else", "something else"},
  };
  for (const auto& [english, chinese] : cases) {
    EXPECT_EQ(LocalizedReason(english, Language::Chinese), chinese) << english;
  }
}

}  // namespace
}  // namespace tintra::cli
