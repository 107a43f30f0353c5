#include "controls/group_frame.h"

#include <QPainter>

namespace tintra {
namespace {

constexpr int kTitleIndent = 8;  // pixels from the frame's left edge to the title's gap
constexpr int kTitleGap = 2;     // blank pixels on each side of the title

// An etched rectangle: a shadow line with a highlight line one pixel right of and below it.
void DrawEtchedRect(QPainter& painter, const QRect& frame, const QPalette& palette) {
  const QRect outer = frame.adjusted(0, 0, -2, -2);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(palette.color(QPalette::Light));
  painter.drawRect(outer.translated(1, 1));
  painter.setPen(palette.color(QPalette::Dark));
  painter.drawRect(outer);
}

}  // namespace

void CGroupFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const QRect frame = rect().adjusted(0, metrics.height() / 2, 0, 0);
  DrawEtchedRect(painter, frame, palette());
  if (title().isEmpty()) return;

  const int width = metrics.horizontalAdvance(title());
  const QRect gap(kTitleIndent, 0, width + 2 * kTitleGap, metrics.height());
  painter.fillRect(gap, palette().color(QPalette::Window));
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(gap, Qt::AlignCenter | Qt::TextShowMnemonic, title());
}

}  // namespace tintra
