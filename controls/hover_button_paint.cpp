// How the hover button draws itself: background, edge, icon, caption, and the style's focus
// frame while the keyboard is on it.
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "controls/hover_button.h"
#include "controls/readable_color.h"

namespace tintra {
namespace {

constexpr int kCaptionFlags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::TextShowMnemonic;

// A 1-pixel edge: top and left in one colour, bottom and right in the other, which also owns
// the top-right and bottom-left corners.
void Draw3dRect(QPainter& painter, const QRect& rect, QColor top_left, QColor bottom_right) {
  const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
  painter.fillRect(QRect(x, y, w - 1, 1), top_left);
  painter.fillRect(QRect(x, y, 1, h - 1), top_left);
  painter.fillRect(QRect(x + w - 1, y, 1, h), bottom_right);
  painter.fillRect(QRect(x, y + h - 1, w, 1), bottom_right);
}

}  // namespace

void CHoverButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A check box shows pushed in while checked as well as while pressed.
  paint_pressed_ = check_box_ ? (isDown() || checked_) : isDown();
  paint_focused_ = hasFocus();
  paint_disabled_ = !isEnabled();
  const QRect item = rect();
  DrawBackground(painter, item);
  DrawBorder(painter, item);
  const QString caption = text();
  QRect caption_rect = item;
  if (HasIcons()) {
    DrawIcon(painter, !caption.isEmpty(), item, caption_rect, paint_pressed_, paint_disabled_);
  }
  if (!caption.isEmpty()) {
    DrawCaption(painter, caption, item, caption_rect, paint_pressed_, paint_disabled_);
  }
  if (paint_focused_) DrawFocusFrame(painter, item);
}

// The focus colours alone do not show the keyboard's place: they are the idle ones unless the
// owner sets them, and an icon button has no caption to colour. The style draws its own frame,
// as on every other control, and only when the keyboard has been used.
void CHoverButton::DrawFocusFrame(QPainter& painter, const QRect& item) {
  QStyleOptionFocusRect focus;
  focus.initFrom(this);
  const int inset = std::min(item.width(), item.height()) >= 16 ? 2 : 1;
  focus.rect = item.adjusted(inset, inset, -inset, -inset);
  focus.backgroundColor = Color(hovered_ || paint_pressed_ ? ButtonColor::HoverBackground
                                                           : ButtonColor::FocusBackground);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void CHoverButton::DrawBackground(QPainter& painter, const QRect& rect) {
  ButtonColor slot = ButtonColor::IdleBackground;
  if (hovered_ || paint_pressed_) {
    slot = ButtonColor::HoverBackground;
  } else if (paint_focused_) {
    slot = ButtonColor::FocusBackground;
  }
  painter.fillRect(rect, Color(slot));
}

void CHoverButton::DrawBorder(QPainter& painter, const QRect& rect) {
  const QColor shadow = SystemColor(QPalette::Dark);
  const QColor highlight = SystemColor(QPalette::Light);
  if (paint_pressed_) {
    Draw3dRect(painter, rect, shadow, highlight);
  } else if (hovered_) {
    Draw3dRect(painter, rect, highlight, shadow);
  }
}

const QPixmap& CHoverButton::ChooseIcon(bool pressed) const {
  // A check box changes its picture only with its state, never with the pointer.
  const bool lit = check_box_ ? pressed : (hovered_ || pressed);
  if (lit || icons_[kIdleIcon].isNull()) return icons_[kHoverIcon];
  return icons_[kIdleIcon];
}

QRect CHoverButton::PlaceIcon(const QRect& item, QRect& caption_rect, QSize icon, bool has_caption,
                              bool pressed) const {
  QRect place = item;
  if (has_caption) {
    place.setLeft(place.left() + icon_margin_);
    caption_rect.setLeft(caption_rect.left() + icon_margin_ + icon.width());
  } else {
    place.setLeft(place.left() + (item.width() - icon.width()) / 2);
  }
  place.setTop(place.top() + (item.height() - icon.height()) / 2);
  if (pressed && !check_box_) place.translate(pressed_offset_);
  return place;
}

void CHoverButton::DrawIcon(QPainter& painter, bool has_caption, const QRect& item,
                            QRect& caption_rect, bool pressed, bool disabled) {
  const QPixmap& icon = ChooseIcon(pressed);
  const QSize size = icon.deviceIndependentSize().toSize();
  const QRect place = PlaceIcon(item, caption_rect, size, has_caption, pressed);
  if (!disabled) {
    painter.drawPixmap(place.topLeft(), icon);
    return;
  }
  QStyleOption option;
  option.initFrom(this);
  painter.drawPixmap(place.topLeft(), style()->generatedIconPixmap(QIcon::Disabled, icon, &option));
}

void CHoverButton::DrawCaption(QPainter& painter, const QString& caption, const QRect& item,
                               QRect& caption_rect, bool pressed, bool disabled) {
  (void)item;
  if (pressed && !check_box_) caption_rect.translate(pressed_offset_);
  const QRect space = caption_rect;
  const QFontMetrics metrics(font());
  const QSize needed =
      metrics.boundingRect(QRect(0, 0, space.width(), 0x7fff), kCaptionFlags, caption).size();
  QRect text_rect(space.topLeft(), needed);
  text_rect.translate((space.width() - needed.width()) / 2, (space.height() - needed.height()) / 2);
  painter.setFont(font());
  if (disabled) {
    // Embossed: a light copy one pixel down and right, the shadow colour on top.
    painter.setPen(SystemColor(QPalette::Light));
    painter.drawText(text_rect.translated(1, 1), kCaptionFlags, caption);
    painter.setPen(SystemColor(QPalette::Dark));
    painter.drawText(text_rect, kCaptionFlags, caption);
    return;
  }
  ButtonColor slot = ButtonColor::IdleText;
  if (hovered_ || pressed) {
    slot = ButtonColor::HoverText;
  } else if (paint_focused_) {
    slot = ButtonColor::FocusText;
  }
  const ButtonColor background = slot == ButtonColor::HoverText   ? ButtonColor::HoverBackground
                                 : slot == ButtonColor::FocusText ? ButtonColor::FocusBackground
                                                                  : ButtonColor::IdleBackground;
  painter.setPen(ReadableOn(Color(slot), Color(background)));
  painter.drawText(text_rect, kCaptionFlags, caption);
}

}  // namespace tintra
