// A flat push button that paints itself: background, edge, icon and caption, lighting up while
// the pointer is over it. It can also stand in for a check box, keeping its own check state,
// carries one tooltip and may show its own pointer shape.
//
// Painting goes through four hooks (background, border, icon, caption) so that a derived look
// such as COutlineHoverButton changes only what it draws, never the behaviour.
#pragma once

#include <QColor>
#include <QCursor>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <array>

class QPainter;

namespace tintra {

enum class ButtonColor {
  HoverBackground = 0,
  HoverText,
  IdleBackground,
  IdleText,
  FocusBackground,
  FocusText,
  Count
};

// Setters report small codes; callers may ignore them. The numbers are the classic control's
// own codes, gaps and all, kept so that callers and notes that compare them agree.
enum class ButtonResult { Ok = 0, ResourceFailed = 1, BadIndex = 3, BadOffset = 5 };

class CHoverButton : public QPushButton {
  Q_OBJECT

 public:
  // What the button is meant to be; fixed when it is made.
  enum class Style { PushButton, DefaultPushButton, CheckBox };

  // Which of the two icons an index names.
  static constexpr int kHoverIcon = 0;
  static constexpr int kIdleIcon = 1;
  static constexpr int kTooltipMaxWidth = 400;

  explicit CHoverButton(const QString& caption = {}, QWidget* parent = nullptr,
                        Style style = Style::PushButton);
  ~CHoverButton() override;

  // Icons by resource number (0 = none), drawn at their own size.
  ButtonResult SetIcons(int hover_icon_id, int idle_icon_id);
  // A null hover icon leaves the button without icons; a null idle icon means "use the hover
  // icon in every state".
  ButtonResult SetIcons(const QPixmap& hover, const QPixmap& idle);

  ButtonResult SetColor(ButtonColor slot, QColor color, bool repaint = true);
  // Moves all three channels by the same amount toward white (positive) or black (negative),
  // reduced so that no channel leaves 0..255.
  ButtonResult OffsetColor(ButtonColor slot, int offset, bool repaint = true);
  // Back to the system's button-face and button-text colours.
  ButtonResult ResetColors(bool repaint = true);

  // A null text does nothing; a second call replaces the text of the one tooltip.
  void SetTooltipText(const QString& text, bool activate = true);
  // Pointer shape over the button by resource number; 0 removes it without repainting.
  ButtonResult SetHoverCursor(int cursor_id, bool repaint = true);
  // Shrinks the button to its hover icon and drops the icon margin.
  void SizeToContent();

  // Check-box mode only: 1 checks, and so does 2 (the classic indeterminate state, which this
  // button has not: GetCheck then gives 1); anything else clears.
  ButtonResult SetCheck(int state, bool repaint = true);
  int GetCheck() const { return checked_ ? 1 : 0; }

  QColor Color(ButtonColor slot) const;
  bool IsHovered() const { return hovered_; }
  bool IsCheckBox() const { return check_box_; }
  bool IsDefaultFlag() const { return isDefault(); }
  bool HasIcons() const { return !icons_[kHoverIcon].isNull(); }
  // The recorded size of icon kHoverIcon or kIdleIcon; empty when not set.
  QSize IconSize(int index) const;
  int IconMargin() const { return icon_margin_; }
  QString TooltipText() const { return tooltip_text_; }
  bool IsTooltipActive() const { return tooltip_active_; }
  bool HasHoverCursor() const { return has_cursor_; }

  QSize sizeHint() const override;

 protected:
  virtual void DrawBackground(QPainter& painter, const QRect& rect);
  virtual void DrawBorder(QPainter& painter, const QRect& rect);
  virtual void DrawIcon(QPainter& painter, bool has_caption, const QRect& item, QRect& caption_rect,
                        bool pressed, bool disabled);
  virtual void DrawCaption(QPainter& painter, const QString& caption, const QRect& item,
                           QRect& caption_rect, bool pressed, bool disabled);

  // The state of the paint request being served, for the drawing hooks.
  bool PaintPressed() const { return paint_pressed_; }
  bool PaintFocused() const { return paint_focused_; }
  bool PaintDisabled() const { return paint_disabled_; }
  void Repaint() { update(); }

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void OnClicked();
  void DrawFocusFrame(QPainter& painter, const QRect& item);
  void CancelHover();
  void HandFocusOnAfterDisable();
  void ApplyTooltip();
  const QPixmap& ChooseIcon(bool pressed) const;
  QRect PlaceIcon(const QRect& item, QRect& caption_rect, QSize icon, bool has_caption,
                  bool pressed) const;
  QColor SystemColor(int role) const;

  int icon_margin_ = 3;
  QPoint pressed_offset_{1, 1};
  bool hovered_ = false;
  bool paint_pressed_ = false;
  bool paint_focused_ = false;
  bool paint_disabled_ = false;
  bool check_box_ = false;
  bool checked_ = false;
  bool sized_to_content_ = false;
  std::array<QColor, static_cast<int>(ButtonColor::Count)> colors_;
  std::array<QPixmap, 2> icons_;
  QCursor cursor_;
  bool has_cursor_ = false;
  QString tooltip_text_;
  bool tooltip_active_ = false;
};

}  // namespace tintra
