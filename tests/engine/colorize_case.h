// Shared pieces of the colorizer tests: a row of the case tables and the usual options.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/colorizer.h"

namespace tintra::testing {

struct ColorizeCase {
  const char* name;
  std::string source;
  ColorizeOptions options;
  std::string expected;
};

inline std::ostream& operator<<(std::ostream& out, const ColorizeCase& c) {
  return out << c.name;
}

inline std::string CaseName(const ::testing::TestParamInfo<ColorizeCase>& info) {
  return info.param.name;
}

inline constexpr ColorizeOptions kHtml{MarkupDialect::HTML, false};
inline constexpr ColorizeOptions kHtmlLines{MarkupDialect::HTML, true};
inline constexpr ColorizeOptions kUbb{MarkupDialect::UBB, false};
inline constexpr ColorizeOptions kUbbLines{MarkupDialect::UBB, true};
inline constexpr ColorizeOptions kUbbUtf8{MarkupDialect::UBB, false, TextEncoding::Utf8};

// Line-number runs with the default colour and indent.
inline std::string HtmlLine(const std::string& digits) {
  return "<font color=#808080>" + digits + "</font>&nbsp;&nbsp;";
}
inline std::string UbbLine(const std::string& digits) {
  return "[color=#808080]" + digits + "[/color]  ";
}

}  // namespace tintra::testing
