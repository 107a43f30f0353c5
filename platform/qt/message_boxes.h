// Modal message boxes with one OK button, and the warning beep.
#pragma once

#include <QString>

class QWidget;

namespace tintra::platform {

enum class MessageIcon { None, Information, Error, Exclamation };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Blocks until the user dismisses the box.
  virtual void Show(QWidget* owner, const QString& text, const QString& caption,
                    MessageIcon icon) = 0;
  virtual void Beep() = 0;

  static MessageBoxes& Desktop();
};

}  // namespace tintra::platform
