// A hover button whose lit and pressed states show a filled box with a thin black outline,
// square or with rounded corners, instead of a 3-D edge. Idle, it looks like CHoverButton.
#pragma once

#include "controls/hover_button.h"

namespace tintra {

class COutlineHoverButton : public CHoverButton {
  Q_OBJECT

 public:
  using CHoverButton::CHoverButton;

  ButtonResult SetRounded(bool on, bool repaint = true);
  bool IsRounded() const { return rounded_; }

 protected:
  void DrawBackground(QPainter& painter, const QRect& rect) override;
  void DrawBorder(QPainter& painter, const QRect& rect) override;

 private:
  bool rounded_ = false;
};

}  // namespace tintra
