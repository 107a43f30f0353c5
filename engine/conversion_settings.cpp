#include "engine/conversion_settings.h"

#include <cstdio>

namespace tintra {

std::string FormatColor(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(bits & 0xFF),
                static_cast<unsigned>((bits >> 8) & 0xFF),
                static_cast<unsigned>((bits >> 16) & 0xFF));
  return text;
}

}  // namespace tintra
