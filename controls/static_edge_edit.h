// A line edit with the classic "static edge": a 1-pixel sunken border and the text close inside
// it. The colour texts of the settings dialog ("#RRGGBB" in a box 30 dialog units wide) only fit
// with margins that narrow. Disabled, it shows its text in grey on the button face.
#pragma once

#include <QLineEdit>

namespace tintra {

class CStaticEdgeEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CStaticEdgeEdit(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawDisabledText(QPainter& painter);
};

}  // namespace tintra
