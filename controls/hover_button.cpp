#include "controls/hover_button.h"

#include <QToolTip>

#include "controls/color_offset.h"
#include "controls/tooltip_text.h"
#include "res/resources.h"

namespace tintra {
namespace {

bool IsValidSlot(ButtonColor slot) {
  const int index = static_cast<int>(slot);
  return index >= 0 && index < static_cast<int>(ButtonColor::Count);
}

}  // namespace

CHoverButton::CHoverButton(const QString& caption, QWidget* parent, Style style)
    : QPushButton(caption, parent), check_box_(style == Style::CheckBox) {
  setMouseTracking(true);  // hover starts on a plain move, without a button held
  setAttribute(Qt::WA_Hover, false);
  if (style == Style::DefaultPushButton) setDefault(true);
  if (check_box_) setAutoDefault(false);
  ResetColors(false);
  // Connected first, so the check state has flipped before the owner's handler reads it.
  connect(this, &QAbstractButton::clicked, this, &CHoverButton::OnClicked);
}

CHoverButton::~CHoverButton() = default;

ButtonResult CHoverButton::SetIcons(int hover_icon_id, int idle_icon_id) {
  const QPixmap hover = hover_icon_id != 0 ? res::IconResource(hover_icon_id) : QPixmap();
  const QPixmap idle = idle_icon_id != 0 ? res::IconResource(idle_icon_id) : QPixmap();
  const bool missing =
      (hover_icon_id != 0 && hover.isNull()) || (idle_icon_id != 0 && idle.isNull());
  if (missing) {
    // A picture that is not there is a failure, not "no icon asked for".
    SetIcons(QPixmap(), QPixmap());
    return ButtonResult::ResourceFailed;
  }
  return SetIcons(hover, idle);
}

ButtonResult CHoverButton::SetIcons(const QPixmap& hover, const QPixmap& idle) {
  icons_ = {};
  if (!hover.isNull()) icons_ = {hover, idle};
  Repaint();
  return ButtonResult::Ok;
}

QSize CHoverButton::IconSize(int index) const {
  if (index != kHoverIcon && index != kIdleIcon) return {};
  const QPixmap& icon = icons_[index];
  if (icon.isNull()) return {};
  return icon.deviceIndependentSize().toSize();
}

ButtonResult CHoverButton::SetColor(ButtonColor slot, QColor color, bool repaint) {
  if (!IsValidSlot(slot)) return ButtonResult::BadIndex;
  colors_[static_cast<int>(slot)] = color;
  if (repaint) Repaint();
  return ButtonResult::Ok;
}

ButtonResult CHoverButton::OffsetColor(ButtonColor slot, int offset, bool repaint) {
  if (!IsValidSlot(slot)) return ButtonResult::BadIndex;
  if (offset < -kMaxColorOffset || offset > kMaxColorOffset) return ButtonResult::BadOffset;
  QColor& color = colors_[static_cast<int>(slot)];
  color = OffsetRgb(color, offset);
  if (repaint) Repaint();
  return ButtonResult::Ok;
}

ButtonResult CHoverButton::ResetColors(bool repaint) {
  const QColor face = SystemColor(QPalette::Button);
  const QColor text = SystemColor(QPalette::ButtonText);
  colors_[static_cast<int>(ButtonColor::HoverBackground)] = face;
  colors_[static_cast<int>(ButtonColor::IdleBackground)] = face;
  colors_[static_cast<int>(ButtonColor::FocusBackground)] = face;
  colors_[static_cast<int>(ButtonColor::HoverText)] = text;
  colors_[static_cast<int>(ButtonColor::IdleText)] = text;
  colors_[static_cast<int>(ButtonColor::FocusText)] = text;
  if (repaint) Repaint();
  return ButtonResult::Ok;
}

QColor CHoverButton::Color(ButtonColor slot) const {
  if (!IsValidSlot(slot)) return {};
  return colors_[static_cast<int>(slot)];
}

QColor CHoverButton::SystemColor(int role) const {
  return palette().color(QPalette::Active, static_cast<QPalette::ColorRole>(role));
}

void CHoverButton::SetTooltipText(const QString& text, bool activate) {
  if (text.isNull()) return;
  tooltip_text_ = text;
  tooltip_active_ = activate;
  ApplyTooltip();
}

void CHoverButton::ApplyTooltip() {
  if (!tooltip_active_ || tooltip_text_.isEmpty()) {
    setToolTip(QString());
    return;
  }
  setToolTip(FormatTooltip(tooltip_text_, QToolTip::font(), kTooltipMaxWidth));
}

ButtonResult CHoverButton::SetHoverCursor(int cursor_id, bool repaint) {
  has_cursor_ = false;
  unsetCursor();
  if (cursor_id == 0) return ButtonResult::Ok;
  bool loaded = false;
  const QCursor cursor = res::CursorResource(cursor_id, &loaded);
  if (loaded) {
    cursor_ = cursor;
    has_cursor_ = true;
    setCursor(cursor_);
  }
  if (repaint) Repaint();
  return loaded ? ButtonResult::Ok : ButtonResult::ResourceFailed;
}

void CHoverButton::SizeToContent() {
  if (!HasIcons()) return;
  icon_margin_ = 0;
  sized_to_content_ = true;
  resize(IconSize(kHoverIcon));
  updateGeometry();
}

QSize CHoverButton::sizeHint() const {
  if (sized_to_content_ && HasIcons()) return IconSize(kHoverIcon);
  return QPushButton::sizeHint();
}

ButtonResult CHoverButton::SetCheck(int state, bool repaint) {
  if (!check_box_) return ButtonResult::Ok;
  checked_ = state == 1 || state == 2;
  if (repaint) Repaint();
  return ButtonResult::Ok;
}

void CHoverButton::OnClicked() {
  setFocus(Qt::OtherFocusReason);
  if (!check_box_) return;
  checked_ = !checked_;
  Repaint();
}

}  // namespace tintra
