// A check box whose text stands on the left, starting at the control's left edge, and whose box
// stands at the right edge; a click anywhere on the control toggles it. Blanks at the end of the
// text are kept: they only widen the text, which stays left-aligned.
#pragma once

#include <QCheckBox>

namespace tintra {

class CLeftTextCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  using QCheckBox::QCheckBox;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  QRect IndicatorRect() const;
};

}  // namespace tintra
