#include "platform/qt/focus_return.h"

#include <QWidget>

namespace tintra::platform {

void GiveFocusBack(QWidget* owner) {
  if (owner == nullptr) return;
  QWidget* window = owner->window();
  if (!window->isVisible()) return;
  window->raise();
  window->activateWindow();
}

}  // namespace tintra::platform
