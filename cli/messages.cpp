#include "cli/messages.h"

#include "cli/message_language.h"
#include "cli/options.h"
#include "engine/messages.h"
#include "platform/file_io.h"
#include "platform/system_reason.h"

namespace tintra::cli::message {

namespace {

bool InChinese() {
  return ProcessLanguage() == Language::Chinese;
}

std::string Prefixed(std::string_view text) {
  return std::string(kProgramName) + ": " + std::string(text);
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// "a, b or c" in English, "a、b、c" in Chinese.
std::string Listed(const std::vector<std::string>& items) {
  std::string listed;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) listed += InChinese() ? "、" : (i + 1 == items.size() ? " or " : ", ");
    listed += items[i];
  }
  return listed;
}

std::string Alternatives(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : "|") + item;
  return joined;
}

}  // namespace

std::string AboutFile(std::string_view file, std::string_view text) {
  return Prefixed(std::string(file) + ": " + std::string(text));
}

// English is the platform's own text, strerror of the C locale with its additions.
std::string Reason(const platform::IoError& error) {
  return InChinese() ? platform::ChineseReason(error) : error.what;
}

std::string Reason(const std::string& english_reason) {
  return InChinese() ? platform::ChineseReason(english_reason) : english_reason;
}

std::string CannotRead(std::string_view path, std::string_view reason) {
  return AboutFile(path, InChinese() ? text::WithReason(text::ReadError(path), reason)
                                     : "cannot read: " + std::string(reason));
}

std::string CannotWrite(std::string_view path, std::string_view reason) {
  return AboutFile(path, InChinese() ? text::WithReason(text::CreateFileError(path), reason)
                                     : "cannot write: " + std::string(reason));
}

std::string CannotWriteStandardOutput(std::string_view reason) {
  return InChinese() ? AboutFile("标准输出", "写入时出错！ (" + std::string(reason) + ")")
                     : AboutFile("standard output", "cannot write: " + std::string(reason));
}

std::string CannotCreateFolder(std::string_view folder, std::string_view reason) {
  return AboutFile(folder, InChinese() ? "创建文件夹 " + std::string(folder) + " 时出错！ (" +
                                             std::string(reason) + ")"
                                       : "cannot create the folder: " + std::string(reason));
}

std::string UnsupportedType(std::string_view file, std::string_view type,
                            const std::vector<std::string>& types) {
  return AboutFile(file, InChinese() ? text::UnsupportedType(type)
                                     : "files of type *." + std::string(type) +
                                           " are not supported (" + Listed(types) + ")");
}

std::string NoSourceFile() {
  return Prefixed(InChinese() ? std::string(text::kNoSourceFile)
                              : "an empty FILE name names no source file");
}

std::string SyntaxFileFault(std::string_view syntax_file, std::size_t line, std::string_view what) {
  const std::string rest = InChinese() ? std::string(text::kConvertedAsPlainText) : "; converted as plain text";
  return Prefixed(std::string(syntax_file) + ":" + std::to_string(line) + ": " + std::string(what) +
                  rest);
}

std::string SyntaxFileMissing(std::string_view syntax_file) {
  return AboutFile(syntax_file, InChinese() ? std::string(text::kSyntaxFileError)
                                            : "cannot open the syntax file; no word is coloured");
}

std::string Written(std::string_view path) {
  return AboutFile(path, InChinese() ? text::OutputSucceeded(path) : "written");
}

std::string IsTheSourceItself(std::string_view output) {
  return AboutFile(output, InChinese() ? "输出文件就是源文件本身，未写入任何内容"
                                       : "is the source file itself; nothing was written");
}

std::string OutputOfAnEarlierFile(std::string_view input, std::string_view output) {
  return AboutFile(input, InChinese() ? "已跳过：" + std::string(output) + " 已是前面某个文件的输出"
                                      : "skipped: " + std::string(output) +
                                            " is the output of an earlier file already");
}

std::string NotEnoughMemoryFor(std::string_view input, bool to_standard_output) {
  if (InChinese()) {
    return AboutFile(input,
                     to_standard_output ? "内存不足，输出不完整" : "内存不足，未写入任何内容");
  }
  return AboutFile(input, to_standard_output ? "not enough memory; the output is incomplete"
                                             : "not enough memory; nothing was written");
}

std::string NotEnoughMemory() {
  return Prefixed(InChinese() ? "内存不足" : "not enough memory");
}

std::string CountTooLarge(std::string_view settings_file, std::string_view key, long long value,
                          long long limit) {
  const std::string setting = std::string(key) + "=" + std::to_string(value);
  const std::string most = std::to_string(limit);
  return AboutFile(settings_file,
                   InChinese() ? setting + " 大于 " + most + "，按 " + most + " 处理"
                               : setting + " is more than " + most + "; " + most + " is used");
}

std::string DefaultSettingsUsed(std::string_view settings_file) {
  return AboutFile(settings_file, InChinese() ? "使用默认设置" : "the default settings are used");
}

std::string Progress(std::size_t finished, std::size_t total) {
  const std::string done = std::to_string(finished), all = std::to_string(total);
  return Prefixed(InChinese() ? "已完成 " + done + "/" + all + " 个文件"
                              : done + " of " + all + " files");
}

std::string ShrankWhileRead() {
  return InChinese() ? "读取期间文件变短了" : "the file became shorter while it was read";
}

std::string ChangedWhileRead() {
  return InChinese() ? std::string(platform::kChangedWhileRead)
                     : "the file changed while it was read";
}

std::string UsageError(std::string_view what) {
  const std::string help = std::string(kProgramName) + " --help";
  return Prefixed(what) + "\n" +
         (InChinese() ? "请尝试执行 \"" + help + "\" 来获取更多信息。"
                      : "Try '" + help + "' for more information.");
}

std::string UnknownOption(std::string_view argument) {
  return (InChinese() ? "无法识别的选项 " : "unrecognized option ") + Quoted(argument);
}

std::string AmbiguousOption(std::string_view argument, const std::vector<std::string>& matches) {
  std::string possibilities;
  for (const std::string& match : matches) {
    possibilities += (possibilities.empty() ? "" : " ") + Quoted(match);
  }
  return InChinese()
             ? "选项 " + Quoted(argument) + " 有歧义；可能是：" + possibilities
             : "option " + Quoted(argument) + " is ambiguous; possibilities: " + possibilities;
}

std::string OptionNeedsValue(std::string_view option) {
  return InChinese() ? "选项 " + Quoted(option) + " 需要一个参数"
                     : "option " + Quoted(option) + " requires an argument";
}

std::string OptionTakesNoValue(std::string_view option) {
  return InChinese() ? "选项 " + Quoted(option) + " 不接受参数"
                     : "option " + Quoted(option) + " doesn't allow an argument";
}

std::string UnknownType(std::string_view value, const std::vector<std::string>& types) {
  return InChinese() ? "未知的类型 " + Quoted(value) + "（可用：" + Listed(types) + "）"
                     : "unknown type " + Quoted(value) + " (" + Listed(types) + ")";
}

std::string UnknownDialect(std::string_view value) {
  return InChinese() ? "未知的标记方言 " + Quoted(value) + "（可用：html、ubb）"
                     : "unknown dialect " + Quoted(value) + " (html or ubb)";
}

std::string UnknownEncoding(std::string_view value) {
  return InChinese() ? "未知的编码 " + Quoted(value) + "（可用：auto、gbk、utf-8）"
                     : "unknown encoding " + Quoted(value) + " (auto, gbk or utf-8)";
}

std::string BadJobCount(std::string_view value) {
  return InChinese() ? "--jobs 需要从 1 起的文件数，而不是 " + Quoted(value)
                     : "--jobs needs a number of files from 1 on, not " + Quoted(value);
}

std::string NeedsFolderName(std::string_view option) {
  return std::string(option) + (InChinese() ? " 需要一个文件夹名" : " needs a folder name");
}

std::string DocumentIsForHtml() {
  return InChinese() ? "--document 只适用于 html 方言" : "--document is for the html dialect only";
}

std::string OutputAndOutputDir() {
  return InChinese() ? "-o 与 --output-dir 不能同时使用" : "-o and --output-dir exclude each other";
}

std::string OutputForOneFile() {
  return InChinese() ? "-o 只指定一个输出；多个文件请用 --output-dir 或默认的文件名"
                     : "-o names one output; with several files use --output-dir or the "
                       "default names";
}

std::string StandardInputAlone() {
  return InChinese() ? "标准输入 '-' 不能与其他文件一起转换"
                     : "standard input '-' cannot be converted together with other files";
}

std::string OutputDirNeedsFiles() {
  return InChinese() ? "--output-dir 需要文件名；标准输入请用 -o"
                     : "--output-dir needs file names; use -o for standard input";
}

std::string StandardInputNeedsType(const std::vector<std::string>& types) {
  return (InChinese() ? "标准输入需要 --type " : "standard input needs --type ") +
         Alternatives(types);
}

}  // namespace tintra::cli::message
