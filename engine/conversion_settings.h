// The eleven options of one conversion and the rules that read them.
//
// Colours hold red in bits 0-7, green in bits 8-15 and blue in bits 16-23; bits 24-31 are
// ignored. A switch is on only when it holds exactly 1. The two counts are used as they are: a
// count of 0 or less writes nothing.
#pragma once

#include <cstdint>
#include <string>

namespace tintra {

struct ConversionSettings {
  std::int32_t m_clrKeyword = 0xFF0000;
  std::int32_t m_clrMacro = 0x0000FF;
  std::int32_t m_clrRegister = 0x008080;
  std::int32_t m_clrQuotation = 0xFF00FF;
  std::int32_t m_clrComment = 0x008000;
  std::int32_t m_clrLineNum = 0x808080;
  std::int32_t m_nTabToSpace = 1;
  std::int32_t m_nSpaceToNbsp = 1;
  std::int32_t m_nCrlfToBr = 1;
  std::int32_t m_nTabSpace = 4;
  std::int32_t m_nLineNumIndent = 2;

  friend bool operator==(const ConversionSettings&, const ConversionSettings&) = default;
};

inline bool IsSwitchOn(std::int32_t value) { return value == 1; }

// "#RRGGBB" in upper-case hexadecimal: red from bits 0-7, green 8-15, blue 16-23.
std::string FormatColor(std::int32_t value);

}  // namespace tintra
