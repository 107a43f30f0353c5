#include "app/main_dialog/type_list_popup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QProxyStyle>
#include <algorithm>

namespace tintra {

namespace {

// The application's style, except that a combo box's list drops below it, at most as many rows
// as the box allows, rather than standing over it as long as the screen lets it.
class DroppedListStyle : public QProxyStyle {
 public:
  DroppedListStyle() : QProxyStyle(QApplication::style()->name()) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

// Fewer rows than these would hide the list's shape; the dialog has room for more.
constexpr int kFewestRows = 3;

}  // namespace

bool PlacesWindowsItself(const QString& platform_name) {
  return platform_name.startsWith(QLatin1String("wayland"));
}

void KeepListWithinWindow(QComboBox* combo) {
  auto* style = new DroppedListStyle;
  style->setParent(combo);
  combo->setStyle(style);
  const QWidget* window = combo->window();
  const int below = window->height() - combo->mapTo(window, QPoint(0, combo->height())).y();
  const QAbstractItemView* list = combo->view();
  const int row = std::max(1, list->sizeHintForRow(0));
  const int rows = (below - 2 * list->frameWidth() -
                    2 * combo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth)) /
                   row;
  combo->setMaxVisibleItems(std::max(kFewestRows, rows));
}

}  // namespace tintra
