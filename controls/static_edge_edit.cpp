#include "controls/static_edge_edit.h"

#include <QPainter>

#include "controls/readable_color.h"

namespace tintra {
namespace {

constexpr int kEdge = 1;
constexpr double kSmallTextContrast = 12.0;

}  // namespace

CStaticEdgeEdit::CStaticEdgeEdit(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  setTextMargins(kEdge, kEdge, kEdge, kEdge);
}

void CStaticEdgeEdit::paintEvent(QPaintEvent* event) {
  if (isEnabled()) {
    QLineEdit::paintEvent(event);
  } else {
    // Qt's own margins would push a six-digit colour out of sight; a disabled edit cannot be
    // scrolled, so it is drawn here from its first character.
    QPainter painter(this);
    DrawDisabledText(painter);
  }
  QPainter painter(this);
  const QRect edge = rect().adjusted(0, 0, -1, -1);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(edge.topLeft(), edge.topRight());
  painter.drawLine(edge.topLeft(), edge.bottomLeft());
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(edge.bottomLeft(), edge.bottomRight());
  painter.drawLine(edge.topRight(), edge.bottomRight());
}

void CStaticEdgeEdit::DrawDisabledText(QPainter& painter) {
  const QColor face = palette().color(QPalette::Disabled, QPalette::Window);
  painter.fillRect(rect(), face);
  // Qt's disabled grey is too faint beside the classic one; the shadow grey is close to it. The
  // text still says something (a colour's value), so it stays readable in any theme. Its thin
  // small glyphs come out lighter than their colour, hence the margin above plain text's need.
  painter.setPen(
      ReadableOn(palette().color(QPalette::Active, QPalette::Shadow), face, kSmallTextContrast));
  const QRect text_rect = rect().adjusted(kEdge, kEdge, -kEdge, -kEdge);
  painter.drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace tintra
