// The control ids of the main dialog. Each control carries its id as its object name ("1003"),
// so that code and tests can find a control by the number the dialog template gives it.
#pragma once

#include <QString>

namespace tintra::main_dialog {

enum class ControlId : int {
  DirectText = 1000,   // large multi-line edit: pasted source, then the markup
  Convert = 1001,      // "转换(&T)"
  SourcePath = 1003,   // source file edit
  OutputPath = 1004,   // output file edit
  Browse = 1005,       // icon button beside the source edit
  DialectHtml = 1006,  // "使用&HTML标签"
  DialectUbb = 1007,   // "使用&UBB标签"
  OpenOutput = 1008,   // icon button beside the output edit
  LineNumbers = 1009,  // "(&S)显示行号", a hover button in check-box mode
  About = 1010,        // "关于(&A)"
  Settings = 1011,     // "设置(&C)"
  ModeFile = 1040,     // "通过文件转换(&F)"
  ModeDirect = 1041,   // "直接转换(&D)"
  SourceType = 1042,   // drop-down list "ASM", "C++", "C"
};

inline QString ObjectNameOf(ControlId id) {
  return QString::number(static_cast<int>(id));
}

}  // namespace tintra::main_dialog
