#include "controls/left_text_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace tintra {
namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;

}  // namespace

QRect CLeftTextCheckBox::IndicatorRect() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const int side_w = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
  const int side_h = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
  QRect box(0, 0, side_w, side_h);
  box.moveCenter(rect().center());
  box.moveRight(rect().right());
  return box;
}

QSize CLeftTextCheckBox::sizeHint() const {
  const QSize box = IndicatorRect().size();
  const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
  const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
  return QSize(text.width() + spacing + box.width(), std::max(text.height(), box.height()));
}

void CLeftTextCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect box = IndicatorRect();

  QStyleOptionButton indicator = option;
  indicator.rect = box;
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

  const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
  const QRect text_rect(0, 0, std::max(0, box.left() - spacing), height());
  painter.drawItemText(text_rect, kTextFlags, option.palette, isEnabled(), text(),
                       QPalette::WindowText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = painter.fontMetrics().boundingRect(text_rect, kTextFlags, text()) & rect();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

bool CLeftTextCheckBox::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

}  // namespace tintra
