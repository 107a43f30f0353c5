#include "controls/color_offset.h"

#include <algorithm>

namespace tintra {
namespace {

// How far one channel may move toward its limit.
int AllowedShift(int value, int offset) {
  if (offset > 0) return value + offset <= 255 ? offset : 255 - value;
  return value + offset >= 0 ? offset : -value;
}

}  // namespace

QColor OffsetRgb(QColor color, int offset) {
  const int red = color.red();
  const int green = color.green();
  const int blue = color.blue();
  const int r = AllowedShift(red, offset);
  const int g = AllowedShift(green, offset);
  const int b = AllowedShift(blue, offset);
  // The smallest move toward white, or the move toward black nearest zero, keeps the hue.
  const int applied = offset > 0 ? std::min({r, g, b}) : std::max({r, g, b});
  return QColor(red + applied, green + applied, blue + applied);
}

}  // namespace tintra
