// The desktop's colour picker and open-file dialog.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace tintra::platform {

class ColorPicker {
 public:
  virtual ~ColorPicker() = default;
  // The full picker (custom colours shown) starting at `initial`; empty when cancelled.
  virtual std::optional<QColor> Pick(QWidget* owner, QColor initial) = 0;

  static ColorPicker& Desktop();
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // An open-file dialog for an existing file; `filters` like "Asm Files (*.asm)", the first
  // preselected. Empty when cancelled.
  virtual std::optional<QString> OpenExistingFile(QWidget* owner, const QStringList& filters) = 0;

  static FileDialogs& Desktop();
};

}  // namespace tintra::platform
