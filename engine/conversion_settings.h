// The eleven options of one conversion and the rules that read them.
//
// Colours hold red in bits 0-7, green in bits 8-15 and blue in bits 16-23; bits 24-31 are
// ignored. A switch is on only when it holds exactly 1. The two counts are used as they are: a
// count of 0 or less writes nothing, and a count above kMaxCountUnits writes that many units.
//
// The record keeps the classic field names with their type prefixes (m_clr for a colour, m_n for
// a number), the names the settings file's keys and the dialogs are described by; the rest of
// the engine names its own members in the plain snake_case_ style. The two styles meet here and
// in the code that reads this record.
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

inline bool IsSwitchOn(std::int32_t value) {
  return value == 1;
}

// The most units (spaces or "&nbsp;") a tab or a line-number indent is written as. The settings
// file may hold any number, and a hand-edited TAB_SPACE=2000000000 would otherwise ask for 12 GB
// of markup per tab. The settings dialog's ranges (1-16 and 1-10) lie far below the limit.
inline constexpr std::int32_t kMaxCountUnits = 1000;

// The number of units a count stands for: 0 for 0 or less, at most kMaxCountUnits.
constexpr std::int32_t UnitsOfCount(std::int32_t count) {
  return count <= 0 ? 0 : count > kMaxCountUnits ? kMaxCountUnits : count;
}

// `settings` with both counts brought within 0 to kMaxCountUnits; everything else unchanged.
constexpr ConversionSettings WithBoundedCounts(ConversionSettings settings) {
  settings.m_nTabSpace = UnitsOfCount(settings.m_nTabSpace);
  settings.m_nLineNumIndent = UnitsOfCount(settings.m_nLineNumIndent);
  return settings;
}

// "#RRGGBB" in upper-case hexadecimal: red from bits 0-7, green 8-15, blue 16-23.
std::string FormatColor(std::int32_t value);

}  // namespace tintra
