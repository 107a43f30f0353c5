// Texts of the preview window and of the way to it.
#pragma once

#include <string>
#include <string_view>

namespace tintra::text {

inline constexpr std::string_view kPreviewTitle = "预览 - Tintra代码着色器";
inline constexpr std::string_view kPreviewMenuEntry = "预览(&P)\tF5";
inline constexpr std::string_view kPreviewEmpty = "转换之后，这里显示读者看到的效果。";

inline std::string PreviewLeftOut(long long shown, long long left_out) {
  return "标记太长，预览只显示了前 " + std::to_string(shown) + " 个字符，其余 " +
         std::to_string(left_out) + " 个字符没有显示。";
}

}  // namespace tintra::text
