#include "controls/up_down.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace tintra {
namespace {

// Holding an arrow down steps once at once, then again after a pause, then steadily.
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 80;

}  // namespace

CUpDown::CUpDown(QLineEdit* buddy, QWidget* parent) : QWidget(parent), buddy_(buddy) {
  // The keyboard stays in the edit; the arrow keys there step the number instead.
  setFocusPolicy(Qt::NoFocus);
  buddy_->installEventFilter(this);
  connect(&repeat_timer_, &QTimer::timeout, this, &CUpDown::RepeatStep);
}

void CUpDown::AlignRightOfBuddy(int width) {
  const QRect place = buddy_->geometry();
  buddy_->setGeometry(place.adjusted(0, 0, -width, 0));
  setGeometry(place.right() + 1 - width, place.top(), width, place.height());
}

void CUpDown::SetRange(int lower, int upper) {
  lower_ = std::min(lower, upper);
  upper_ = std::max(lower, upper);
  position_ = std::clamp(position_, lower_, upper_);
}

void CUpDown::SetPosition(int position) {
  position_ = std::clamp(position, lower_, upper_);
  buddy_->setText(QString::number(position_));
}

int CUpDown::Position() {
  bool is_number = false;
  const int typed = buddy_->text().trimmed().toInt(&is_number, 10);
  if (is_number && typed >= lower_ && typed <= upper_) position_ = typed;
  return position_;
}

void CUpDown::Step(int direction) {
  SetPosition(Position() + (direction > 0 ? 1 : -1));
}

int CUpDown::DirectionAt(const QPoint& point) const {
  if (!rect().contains(point)) return 0;
  return point.y() < height() / 2 ? +1 : -1;
}

QRect CUpDown::HalfRect(int direction) const {
  const int upper_height = height() / 2;
  if (direction > 0) return QRect(0, 0, width(), upper_height);
  return QRect(0, upper_height, width(), height() - upper_height);
}

void CUpDown::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = DirectionAt(event->position().toPoint());
  if (pressed_ == 0) return;
  Step(pressed_);
  repeat_timer_.start(kRepeatDelayMs);
  update();
}

void CUpDown::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) StopRepeat();
}

void CUpDown::RepeatStep() {
  // Only while the pointer still holds the half it pressed.
  if (DirectionAt(mapFromGlobal(QCursor::pos())) == pressed_) Step(pressed_);
  repeat_timer_.start(kRepeatIntervalMs);
}

void CUpDown::StopRepeat() {
  repeat_timer_.stop();
  pressed_ = 0;
  update();
}

void CUpDown::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    if (!isEnabled()) StopRepeat();
    update();
  }
}

bool CUpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? +1 : -1);
      buddy_->selectAll();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CUpDown::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (const int direction : {+1, -1}) {
    QStyleOption option;
    option.initFrom(this);
    option.rect = HalfRect(direction);
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.state |= pressed_ == direction ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
    // The arrow keeps a pixel clear of the bevel on every side.
    option.rect = option.rect.adjusted(1, 1, -1, -1);
    const auto arrow = direction > 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown;
    style()->drawPrimitive(arrow, &option, &painter, this);
  }
}

}  // namespace tintra
