#include "platform/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tintra::platform {
namespace {

struct ReasonCase {
  int errnum;
  std::string what;
  std::string chinese;
};

TEST(ChineseReason, GivesTheChineseTextAndKeepsWhatItHasNone) {
  const std::vector<ReasonCase> cases = {
      {ENOENT, std::strerror(ENOENT), "没有那个文件或目录"},
      {EISDIR, std::strerror(EISDIR), "是一个目录"},
      {EACCES,
       "Permission denied; its folder takes no new file, and the old file is left as it was",
       "权限不够；其所在文件夹无法创建新文件，原文件保持不变"},
      {EFBIG, "File too large; at most 4 MiB are read", "文件过大；最多读取 4 MiB"},
      {EFBIG, "File too large; at most 128 MiB are read from a stream",
       "文件过大；最多读取 128 MiB（来自流）"},
      // The dialog's own limit, on what its box can hold.
      {EFBIG, "File too large; at most 128 MiB are converted", "文件过大；最多转换 128 MiB"},
      {EINVAL, "Not a regular file", "不是普通文件"},
      // No Chinese text for this value: the English one is kept, not lost.
      {ECHILD, std::strerror(ECHILD), std::strerror(ECHILD)},
      // A text that is not the value's own is translated by its phrases only.
      {EIO, "the file became shorter while it was read",
       "the file became shorter while it was read"},
      // A limit of a form the table does not know stays whole rather than half translated.
      {EFBIG, "File too large; at most 2 lines are kept", "文件过大; at most 2 lines are kept"},
  };
  for (const ReasonCase& c : cases) {
    EXPECT_EQ(ChineseReason(IoError{c.errnum, c.what}), c.chinese) << c.what;
  }
}

// The syntax reader hands over only the English text; the longest known text at its start
// decides the value.
TEST(ChineseReason, FindsTheValueOfAnEnglishText) {
  const std::pair<std::string, std::string> cases[] = {
      {std::strerror(ENXIO), "没有那个设备或地址"},
      {std::strerror(ENODEV), "没有那个设备"},
      {std::strerror(EIO), "输入/输出错误"},
      {std::string(std::strerror(EFBIG)) + "; at most 1 MiB are read", "文件过大；最多读取 1 MiB"},
      {"Not a regular file", "不是普通文件"},
      {"something else", "something else"},
  };
  for (const auto& [english, chinese] : cases) {
    EXPECT_EQ(ChineseReason(english), chinese) << english;
  }
}

}  // namespace
}  // namespace tintra::platform
