// Saving a window's picture for the documentation, shared by the screenshot tools.
#pragma once

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextStream>
#include <QWidget>

namespace tintra::testing {

// Draws `window` as it stands into `folder`/`name` and says where it went (or that it could not).
inline bool SaveWindowPicture(QWidget& window, const QDir& folder, const QString& name) {
  QApplication::processEvents();
  const QString path = folder.filePath(name);
  const bool saved = window.grab().save(path);
  QTextStream(saved ? stdout : stderr) << (saved ? "wrote " : "cannot write ") << path << "\n";
  return saved;
}

}  // namespace tintra::testing
