#include "platform/qt/message_boxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "platform/qt/focus_return.h"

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

// Room the window manager takes beside the caption: the window icon and the title-bar buttons.
constexpr int kTitleBarExtra = 120;

// A short message gives a box narrower than its caption, which the window manager then cuts
// ("Tintra··· Orvel"); a spacer across the box's grid keeps it as wide as the caption needs.
void WidenToCaption(QMessageBox& box, const QString& caption) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const int width = box.fontMetrics().horizontalAdvance(caption) + kTitleBarExtra;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

class DesktopMessageBoxes final : public MessageBoxes {
 public:
  void Show(QWidget* owner, const QString& text, const QString& caption,
            MessageIcon icon) override {
    QMessageBox box(QtIcon(icon), caption, text, QMessageBox::Ok, owner);
    // Without an owner the box still blocks the whole application, as an owned one would.
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    WidenToCaption(box, caption);
    box.exec();
    GiveFocusBack(owner);
  }

  void Beep() override { QApplication::beep(); }
};

}  // namespace

MessageBoxes& MessageBoxes::Desktop() {
  static DesktopMessageBoxes boxes;
  return boxes;
}

}  // namespace tintra::platform
