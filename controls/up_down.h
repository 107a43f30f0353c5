// Small up and down arrows beside a buddy edit that holds a decimal number, as the classic
// up-down control: the arrows (and the arrow keys in the edit) step the number within a range.
//
// The position is held by the arrows, not by the edit: whatever the user types stays in the edit
// until the position is asked for. Then the edit's number counts when it is one within the
// range; anything else (no number, a number outside the range) gives the last valid position,
// which therefore never leaves the range.
#pragma once

#include <QTimer>
#include <QWidget>

class QLineEdit;

namespace tintra {

class CUpDown : public QWidget {
  Q_OBJECT

 public:
  explicit CUpDown(QLineEdit* buddy, QWidget* parent = nullptr);

  // Sits at the right end of the buddy's rectangle, `width` pixels wide, and narrows the buddy
  // by that much, so the pair takes the place the buddy had.
  void AlignRightOfBuddy(int width);

  void SetRange(int lower, int upper);
  int Lower() const { return lower_; }
  int Upper() const { return upper_; }

  // Shows `position` in the buddy, pulled to the nearest end of the range when outside it.
  void SetPosition(int position);
  // The buddy's number when it is one within the range, else the last valid position.
  int Position();

  // One step up (+1) or down (-1) from Position(), stopping at the ends of the range.
  void Step(int direction);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // +1 for the upper half, -1 for the lower half.
  int DirectionAt(const QPoint& point) const;
  QRect HalfRect(int direction) const;
  void RepeatStep();
  void StopRepeat();

  QLineEdit* buddy_;
  int lower_ = 0;
  int upper_ = 100;
  int position_ = 0;
  int pressed_ = 0;  // direction of the half held down, 0 when none
  QTimer repeat_timer_;
};

}  // namespace tintra
