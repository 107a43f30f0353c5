#include "controls/outline_hover_button.h"

#include <QPainter>

namespace tintra {
namespace {

constexpr qreal kCornerRadius = 4.0;  // an 8 x 8 corner ellipse

}  // namespace

ButtonResult COutlineHoverButton::SetRounded(bool on, bool repaint) {
  rounded_ = on;
  if (repaint) Repaint();
  return ButtonResult::Ok;
}

void COutlineHoverButton::DrawBackground(QPainter& painter, const QRect& rect) {
  if (!IsHovered() && !PaintPressed()) {
    CHoverButton::DrawBackground(painter, rect);
    return;
  }
  painter.fillRect(rect, Color(ButtonColor::HoverBackground));
  painter.save();
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  // The outline runs on the outermost pixels of the button.
  const QRect outline = rect.adjusted(0, 0, -1, -1);
  if (rounded_) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawRoundedRect(QRectF(outline).translated(0.5, 0.5), kCornerRadius, kCornerRadius);
  } else {
    painter.drawRect(outline);
  }
  painter.restore();
}

void COutlineHoverButton::DrawBorder(QPainter&, const QRect&) {
  // The outline drawn with the background is the whole edge.
}

}  // namespace tintra
