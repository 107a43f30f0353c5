// Texts that belong to the main dialog alone (the shared messages are in engine/messages.h).
#pragma once

#include <string>
#include <string_view>

namespace tintra::text {

// TINTRA_VERSION is the project's version, given by the build.
inline constexpr std::string_view kMainDialogTitle = "Tintra代码着色器 :: v" TINTRA_VERSION;
// String 101: the About entry the window offers besides its buttons.
inline constexpr std::string_view kAboutMenuEntry = "关于 Tintra代码着色器(&A)...";
// The context menu's choice of how file mode reads a source's bytes.
inline constexpr std::string_view kSourceEncodingMenu = "源文件编码(&E)";
inline constexpr std::string_view kEncodingJudged = "自动判断(&J)";
inline constexpr std::string_view kEncodingGbk = "GBK / GB2312(&G)";
inline constexpr std::string_view kEncodingUtf8 = "UTF-8(&U)";

inline constexpr std::string_view kSourceFileLabel = "源 文 件：";
inline constexpr std::string_view kOutputFileLabel = "输出文件：";
inline constexpr std::string_view kSettingsGroup = "设置";
inline constexpr std::string_view kTypeLabel = "类型";
inline constexpr std::string_view kDialectHtml = "使用&HTML标签";
inline constexpr std::string_view kDialectUbb = "使用&UBB标签";
inline constexpr std::string_view kLineNumbers = "(&S)显示行号";
inline constexpr std::string_view kModeFile = "通过文件转换(&F)";
inline constexpr std::string_view kModeDirect = "直接转换(&D)";
inline constexpr std::string_view kAboutButton = "关于(&A)";
inline constexpr std::string_view kConvertButton = "转换(&T)";
inline constexpr std::string_view kSettingsButton = "设置(&C)";

inline constexpr std::string_view kLineNumbersTip = "设置是否需要显示行号";
inline constexpr std::string_view kAboutTip = "关于本软件...";
inline constexpr std::string_view kConvertTip = "开始转换";
inline constexpr std::string_view kBrowseTip = "打开一个源代码文件...";
inline constexpr std::string_view kOpenOutputTip = "查看着色效果...";
inline constexpr std::string_view kSettingsTip = "参数设置...";

// Shown in the large edit box when direct mode is chosen, selected so that a paste replaces it.
inline constexpr std::string_view kDirectModePlaceholder =
    "请在这里粘贴入要转换的内容。\r\n"
    "并在“类型”处选择源代码的类型。\r\n"
    "当转换完成后，内容会在这里显示。";

// The open-file dialog's filters, the first one preselected.
inline constexpr std::string_view kAsmFilter = "Asm Files (*.asm)";
inline constexpr std::string_view kCppFilter = "C/C++ Files (*.cpp *.c)";
inline constexpr std::string_view kAllFilter = "All Files (*.*)";

// Opening the output document found no program on this desktop that opens it; the user would
// otherwise not tell a failure from a slow start.
inline constexpr std::string_view kNoProgramForOutput = "很抱歉，没有找到能打开输出文件的程序！";

// A conversion that ran out of memory; the dialog stays as it was.
inline constexpr std::string_view kOutOfMemory = "很抱歉，内存不足，无法完成转换！";

// Told when the settings file cannot be written, so that lost settings never go unnoticed.
inline std::string SaveSettingsError(std::string_view path) {
  return "保存 " + std::string(path) + " 文件时出错！";
}

}  // namespace tintra::text
