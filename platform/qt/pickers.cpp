#include "platform/qt/pickers.h"

#include <QColorDialog>
#include <QFileDialog>

#include "platform/qt/focus_return.h"

namespace tintra::platform {

namespace {

class DesktopColorPicker final : public ColorPicker {
 public:
  std::optional<QColor> Pick(QWidget* owner, QColor initial) override {
    // Qt's own dialog always shows the custom colours and behaves the same under test and in
    // screenshots, where a native one would not.
    const QColor chosen =
        QColorDialog::getColor(initial, owner, QString(), QColorDialog::DontUseNativeDialog);
    GiveFocusBack(owner);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  }
};

class DesktopFileDialogs final : public FileDialogs {
 public:
  std::optional<QString> OpenExistingFile(QWidget* owner, const QStringList& filters) override {
    QString selected = filters.isEmpty() ? QString() : filters.first();
    const QString path =
        QFileDialog::getOpenFileName(owner, QString(), QString(), filters.join(u";;"), &selected);
    GiveFocusBack(owner);
    if (path.isEmpty()) return std::nullopt;
    return path;
  }
};

}  // namespace

ColorPicker& ColorPicker::Desktop() {
  static DesktopColorPicker picker;
  return picker;
}

FileDialogs& FileDialogs::Desktop() {
  static DesktopFileDialogs dialogs;
  return dialogs;
}

}  // namespace tintra::platform
