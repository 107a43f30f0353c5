#include "platform/system_reason.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace tintra::platform {

namespace {

struct ErrnoText {
  int errnum;
  std::string_view chinese;
};

constexpr ErrnoText kChineseErrnoTexts[] = {
    {EPERM, "不允许的操作"},
    {ENOENT, "没有那个文件或目录"},
    {EINTR, "被中断的系统调用"},
    {EIO, "输入/输出错误"},
    {ENXIO, "没有那个设备或地址"},
    {EBADF, "错误的文件描述符"},
    {EAGAIN, "资源暂时不可用"},
    {ENOMEM, "无法分配内存"},
    {EACCES, "权限不够"},
    {EBUSY, "设备或资源忙"},
    {EEXIST, "文件已存在"},
    {EXDEV, "无效的跨设备链接"},
    {ENODEV, "没有那个设备"},
    {ENOTDIR, "不是目录"},
    {EISDIR, "是一个目录"},
    {EINVAL, "无效的参数"},
    {ENFILE, "系统中打开的文件过多"},
    {EMFILE, "打开的文件过多"},
    {ETXTBSY, "文本文件忙"},
    {EFBIG, "文件过大"},
    {ENOSPC, "设备上没有空间"},
    {ESPIPE, "非法的定位操作"},
    {EROFS, "只读文件系统"},
    {EMLINK, "链接过多"},
    {EPIPE, "断开的管道"},
    {ENAMETOOLONG, "文件名过长"},
    {ENOTEMPTY, "目录非空"},
    {ELOOP, "符号链接的层数过多"},
    {EOVERFLOW, "数值对于所定义的数据类型过大"},
    {EOPNOTSUPP, "不支持的操作"},
    {EDQUOT, "超出磁盘配额"},
    {ESTALE, "失效的文件句柄"},
};

// What the platform layer and the syntax-file reader add to the system's reason, in the order
// in which they can follow one another.
constexpr std::pair<std::string_view, std::string_view> kChinesePhrases[] = {
    {"Not a regular file", "不是普通文件"},
    {"; its folder takes no new file", "；其所在文件夹无法创建新文件"},
    {", and the old file is left as it was", "，原文件保持不变"},
};

// A size limit: "; at most 4 MiB are read". Chinese puts the verb before the amount, so the
// whole clause is rebuilt around it. A longer English ending comes before one it begins with.
struct LimitForm {
  std::string_view english_ending;
  std::string_view chinese_verb;
  std::string_view chinese_ending;
};

constexpr std::string_view kAtMost = "; at most ";

constexpr LimitForm kLimitForms[] = {
    {" are read from a stream", "读取", "（来自流）"},
    {" are read", "读取", ""},
    {" are converted", "转换", ""},
};

std::string_view ChineseErrnoText(int errnum) {
  for (const ErrnoText& entry : kChineseErrnoTexts) {
    if (entry.errnum == errnum) return entry.chinese;
  }
  return {};
}

std::string TranslatedLimit(std::string text) {
  const std::size_t at = text.find(kAtMost);
  if (at == std::string::npos) return text;
  const std::size_t amount_at = at + kAtMost.size();
  for (const LimitForm& form : kLimitForms) {
    const std::size_t end = text.find(form.english_ending, amount_at);
    if (end == std::string::npos) continue;
    const std::string amount = text.substr(amount_at, end - amount_at);
    text.replace(at, end + form.english_ending.size() - at,
                 "；最多" + std::string(form.chinese_verb) + " " + amount +
                     std::string(form.chinese_ending));
    return text;
  }
  return text;
}

std::string TranslatedPhrases(std::string text) {
  for (const auto& [english, chinese] : kChinesePhrases) {
    for (std::size_t at; (at = text.find(english)) != std::string::npos;) {
      text.replace(at, english.size(), chinese);
    }
  }
  return TranslatedLimit(std::move(text));
}

// The English text of `errnum` leading `text`, replaced by its Chinese one when the table has it.
std::string WithChineseLead(const std::string& text, int errnum) {
  const std::string_view english = std::strerror(errnum);
  const std::string_view chinese = ChineseErrnoText(errnum);
  if (chinese.empty() || !text.starts_with(english)) return TranslatedPhrases(text);
  return std::string(chinese) + TranslatedPhrases(text.substr(english.size()));
}

// The longest English text wins: "No such device" also begins "No such device or address".
int ErrnoOfText(const std::string& text) {
  int found = 0;
  std::size_t found_length = 0;
  for (const ErrnoText& entry : kChineseErrnoTexts) {
    const std::string_view english = std::strerror(entry.errnum);
    if (english.size() > found_length && text.starts_with(english)) {
      found = entry.errnum;
      found_length = english.size();
    }
  }
  return found;
}

}  // namespace

std::string ChineseReason(const IoError& error) {
  return WithChineseLead(error.what, error.errnum);
}

std::string ChineseReason(const std::string& english) {
  return WithChineseLead(english, ErrnoOfText(english));
}

}  // namespace tintra::platform
