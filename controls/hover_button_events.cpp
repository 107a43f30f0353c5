// How the hover button follows the pointer, the focus and its enabled state.
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>

#include "controls/hover_button.h"

namespace tintra {

void CHoverButton::mouseMoveEvent(QMouseEvent* event) {
  QPushButton::mouseMoveEvent(event);
  // A drag that comes in from outside does not light the button.
  if ((event->buttons() & Qt::LeftButton) && !hovered_) return;
  // While the left button is held the button keeps the mouse, so moves arrive from outside too.
  if (!rect().contains(event->position().toPoint())) {
    CancelHover();
    return;
  }
  if (!hovered_) {
    hovered_ = true;
    Repaint();
  }
}

void CHoverButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second click of a double click is a click of its own.
  mousePressEvent(event);
}

void CHoverButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  CancelHover();
}

void CHoverButton::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  CancelHover();
}

bool CHoverButton::event(QEvent* event) {
  const bool result = QPushButton::event(event);
  switch (event->type()) {
    case QEvent::WindowDeactivate:
    case QEvent::UngrabMouse:
    case QEvent::WindowBlocked:
    case QEvent::Hide:
      CancelHover();
      break;
    default:
      break;
  }
  return result;
}

void CHoverButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  switch (event->type()) {
    case QEvent::EnabledChange:
      // Only a button disabled itself hands the focus on, not one whose window was disabled.
      if (!isEnabled() && testAttribute(Qt::WA_ForceDisabled)) HandFocusOnAfterDisable();
      if (!isEnabled()) CancelHover();
      break;
    case QEvent::ActivationChange:
      if (!isActiveWindow()) CancelHover();
      break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
      // The system colours changed: colours set by the owner give way to them.
      ResetColors(true);
      break;
    default:
      break;
  }
}

// The next control after this one in tab order takes the focus, whether or not this one had it,
// so the keyboard never rests on a dead button; the window itself when there is none.
void CHoverButton::HandFocusOnAfterDisable() {
  QWidget* top = window();
  for (QWidget* next = nextInFocusChain(); next != nullptr && next != this;
       next = next->nextInFocusChain()) {
    const bool takes_tab = (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    if (next->window() == top && takes_tab && next->isEnabled() && next->isVisibleTo(top)) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
  }
  if (parentWidget() != nullptr) parentWidget()->setFocus(Qt::OtherFocusReason);
}

void CHoverButton::CancelHover() {
  if (!hovered_) return;
  hovered_ = false;
  Repaint();
}

}  // namespace tintra
