// How the link label follows the pointer and opens its target.
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include "controls/link_label.h"
#include "controls/open_link.h"
#include "platform/qt/message_boxes.h"
#include "platform/qt/service.h"

namespace tintra {

void CLinkLabel::mouseMoveEvent(QMouseEvent* event) {
  if (!hovered_) {
    hovered_ = true;
    if (mode_ == UnderlineMode::UnderlineOnHover) setFont(underlined_font_);
    ApplyTextColor();
    // Leaving is noticed by polling the pointer, so a missed leave can never keep it lit.
    hover_timer_.start();
  }
  QLabel::mouseMoveEvent(event);
}

void CLinkLabel::CheckHoverExit() {
  if (rect().contains(mapFromGlobal(QCursor::pos()))) return;
  hovered_ = false;
  hover_timer_.stop();
  if (mode_ != UnderlineMode::UnderlineAlways) setFont(plain_font_);
  ApplyTextColor();
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    OnClicked();
  }
}

void CLinkLabel::keyPressEvent(QKeyEvent* event) {
  const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                     event->key() == Qt::Key_Space;
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (opens && modifiers == Qt::NoModifier) {
    OnClicked();
    return;
  }
  QLabel::keyPressEvent(event);
}

// Without this the parent's focus change would repaint only what it thinks changed.
void CLinkLabel::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  update();
}

void CLinkLabel::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  update();
}

void CLinkLabel::OnClicked() {
  // Shown at once in the visited (or link) colour; the next move lights it again.
  hovered_ = false;
  ApplyTextColor();
  // The desktop answers later; the dialog keeps running meanwhile.
  OpenUrl(url_, this, [this](int result) { OnOpened(result); });
}

void CLinkLabel::OnOpened(int result) {
  if (IsOpenSuccess(result)) {
    SetVisited(true);
    return;
  }
  platform::Service<platform::MessageBoxes>::Get().Beep();
  ReportOpenError(result);
}

void CLinkLabel::ReportOpenError(int code) {
  platform::Service<platform::MessageBoxes>::Get().Show(window(), OpenErrorMessage(code),
                                                        QCoreApplication::applicationName(),
                                                        platform::MessageIcon::Exclamation);
}

}  // namespace tintra
