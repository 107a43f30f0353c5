// The texts the program shows its user, in UTF-8, shared by the dialog and the command line.
#pragma once

#include <string>
#include <string_view>

namespace tintra::text {

inline constexpr std::string_view kCaption = "Tintra代码着色器 by Orvel";
inline constexpr std::string_view kConvertSucceeded = "转换成功！";
inline constexpr std::string_view kSyntaxFileError = "打开stx文件出错！";
inline constexpr std::string_view kNoSourceFile = "您忘啦？请先选择源文件！";
inline constexpr std::string_view kNoOutputFile = "您忘啦？请先指定输出文件！";
inline constexpr std::string_view kOutputMissing = "很抱歉，输出文件不存在！";
// Follows a syntax file's fault: what happens to the text.
inline constexpr std::string_view kConvertedAsPlainText = "，按纯文本转换";

inline std::string ReadError(std::string_view path) {
  return "读取 " + std::string(path) + " 文件时出错！";
}
inline std::string UnsupportedType(std::string_view extension) {
  return "很抱歉！本软件的目前版本不支持 *." + std::string(extension) + " 的文件！";
}
inline std::string CreateFileError(std::string_view path) {
  return "创建 " + std::string(path) + " 文件时出错！";
}
inline std::string OutputSucceeded(std::string_view path) {
  return "输出文件 " + std::string(path) + " 成功！";
}

// A file message followed by the system's reason, as both programs show it:
// "创建 a.htm 文件时出错！ (No space left on device)".
inline std::string WithReason(std::string_view message, std::string_view reason) {
  return std::string(message) + " (" + std::string(reason) + ")";
}

}  // namespace tintra::text
