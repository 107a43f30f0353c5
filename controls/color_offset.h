// Lightening or darkening a colour without changing its hue.
#pragma once

#include <QColor>

namespace tintra {

inline constexpr int kMaxColorOffset = 255;

// Adds one amount to red, green and blue: `offset`, reduced so that no channel leaves 0..255
// (the channel nearest its limit reaches it, the others move by as much). Expects
// -kMaxColorOffset <= offset <= kMaxColorOffset.
QColor OffsetRgb(QColor color, int offset);

}  // namespace tintra
