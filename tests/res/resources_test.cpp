// The compiled-in pictures: every number the dialogs use gives a real image at its own size.
#include <QtTest>

#include "res/resources.h"

namespace {

// Counts pixels that are not fully transparent: a missing SVG plugin or a broken drawing
// renders nothing, which a null check alone would not notice.
int OpaquePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  }
  return count;
}

}  // namespace

class ResourcesTest : public QObject {
  Q_OBJECT

 private slots:
  void IconsRenderAtTheirOwnSize_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("side");
    for (int id : {128, 132, 133, 134, 148, 150, 151, 157}) {
      QTest::addRow("icon %d", id) << id << 32;
    }
    QTest::addRow("icon 130") << 130 << 16;
    QTest::addRow("icon 131") << 131 << 16;
  }

  void IconsRenderAtTheirOwnSize() {
    QFETCH(int, id);
    QFETCH(int, side);
    const QPixmap icon = tintra::res::IconResource(id);
    QCOMPARE(icon.size(), QSize(side, side));
    const int opaque = OpaquePixels(icon.toImage());
    QVERIFY2(opaque > side * side / 8, qPrintable(QString("only %1 pixels drawn").arg(opaque)));
  }

  void TheTwoStatesOfAPairLookDifferent() {
    QVERIFY(tintra::res::IconResource(130).toImage() != tintra::res::IconResource(131).toImage());
    QVERIFY(tintra::res::IconResource(150).toImage() != tintra::res::IconResource(151).toImage());
  }

  void UnknownNumbersGiveNothing() {
    QVERIFY(tintra::res::IconResource(0).isNull());
    QVERIFY(tintra::res::IconResource(129).isNull());
    QVERIFY(tintra::res::IconResource(156).isNull());  // a pointer shape, not an icon
    bool ok = true;
    const QCursor cursor = tintra::res::CursorResource(157, &ok);
    QVERIFY(!ok);
    QCOMPARE(cursor.shape(), Qt::ArrowCursor);
  }

  void HandCursorPointsWithItsFingerTip() {
    bool ok = false;
    const QCursor hand = tintra::res::CursorResource(156, &ok);
    QVERIFY(ok);
    QCOMPARE(hand.shape(), Qt::BitmapCursor);
    const QImage image = hand.pixmap().toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    const QPoint tip = hand.hotSpot();
    // The hot spot is on the topmost row of the drawing, within its solid part.
    int top_row = -1;
    for (int y = 0; y < image.height() && top_row < 0; ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, y)) > 128) top_row = y;
      }
    }
    QCOMPARE(tip.y(), top_row);
    QVERIFY(qAlpha(image.pixel(tip)) > 128);
  }
};

QTEST_MAIN(ResourcesTest)
#include "resources_test.moc"
