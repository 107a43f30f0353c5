#include "platform/qt/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace tintra::platform {

namespace {

QMessageBox::Icon QtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

class DesktopMessageBoxes final : public MessageBoxes {
 public:
  void Show(QWidget* owner, const QString& text, const QString& caption,
            MessageIcon icon) override {
    QMessageBox box(QtIcon(icon), caption, text, QMessageBox::Ok, owner);
    // Without an owner the box still blocks the whole application, as an owned one would.
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();
  }

  void Beep() override { QApplication::beep(); }
};

}  // namespace

MessageBoxes& MessageBoxes::Desktop() {
  static DesktopMessageBoxes boxes;
  return boxes;
}

}  // namespace tintra::platform
