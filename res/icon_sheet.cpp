// Draws every icon and the hand pointer on one sheet, at their own size and enlarged, so the
// pictures can be judged by eye: tintra-icon-sheet OUT.png
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <cstdio>

#include "res/resources.h"

namespace {

constexpr int kCellWidth = 150;
constexpr int kCellHeight = 200;
constexpr int kColumns = 6;
constexpr int kEnlarged = 128;  // pixels per side of the magnified copy
constexpr int kIds[] = {128, 130, 131, 132, 133, 134, 148, 150, 151, 156, 157};

QPixmap PictureFor(int id) {
  if (id != tintra::res::kHandCursor) return tintra::res::IconResource(id);
  return tintra::res::CursorResource(id).pixmap();
}

// One cell: the number, the picture at its own size on the button face, and a magnified copy
// of the very same pixels (no smoothing) to judge each pixel.
void DrawCell(QPainter& painter, int index, int id) {
  const QRect cell((index % kColumns) * kCellWidth, (index / kColumns) * kCellHeight, kCellWidth,
                   kCellHeight);
  painter.fillRect(cell.adjusted(3, 3, -3, -3), QColor(236, 233, 216));
  const QPixmap picture = PictureFor(id);
  painter.drawText(cell.adjusted(10, 8, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(id));
  painter.drawPixmap(cell.left() + 60, cell.top() + 8, picture);
  painter.drawPixmap(QRect(cell.left() + 11, cell.top() + 56, kEnlarged, kEnlarged), picture);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tintra-icon-sheet OUT.png\n");
    return 2;
  }
  QPixmap sheet(kColumns * kCellWidth, 2 * kCellHeight);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  int index = 0;
  for (int id : kIds) DrawCell(painter, index++, id);
  painter.end();
  return sheet.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
