#include "controls/readable_color.h"

#include <algorithm>
#include <cmath>

namespace tintra {

namespace {

double Linear(double channel) {
  return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// `color` moved the share `amount` (0 to 1) of the way to `target`.
QColor Toward(QColor color, QColor target, double amount) {
  auto mix = [amount](int from, int to) {
    return static_cast<int>(std::lround(from + (to - from) * amount));
  };
  return QColor(mix(color.red(), target.red()), mix(color.green(), target.green()),
                mix(color.blue(), target.blue()));
}

constexpr int kSteps = 128;

}  // namespace

double RelativeLuminance(QColor color) {
  return 0.2126 * Linear(color.redF()) + 0.7152 * Linear(color.greenF()) +
         0.0722 * Linear(color.blueF());
}

double ContrastRatio(QColor first, QColor second) {
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableOn(QColor text, QColor background, double contrast) {
  if (ContrastRatio(text, background) >= contrast) return text;
  const QColor target = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background)
                            ? QColor(Qt::black)
                            : QColor(Qt::white);
  // The smallest step that is enough keeps as much of the colour as can be kept.
  for (int step = 1; step <= kSteps; ++step) {
    const QColor moved = Toward(text, target, double(step) / kSteps);
    if (ContrastRatio(moved, background) >= contrast) return moved;
  }
  return target;
}

QPalette WithReadableSelection(QPalette palette) {
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    const QColor text = palette.color(group, QPalette::HighlightedText);
    palette.setColor(group, QPalette::Highlight,
                     ReadableOn(palette.color(group, QPalette::Highlight), text));
  }
  return palette;
}

}  // namespace tintra
