// A group box drawn as on the classic desktop: an etched frame whose top line runs through the
// middle of the title, the title a little in from the left with the line broken behind it. The
// frame sits half a text line below the box's top even without a title, so boxes laid out in
// dialog units frame what their templates meant them to.
#pragma once

#include <QGroupBox>

namespace tintra {

class CGroupFrame : public QGroupBox {
  Q_OBJECT

 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tintra
