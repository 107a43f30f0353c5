// Text colours against the backgrounds of a light and a dark theme: a colour that reads keeps
// itself; one that does not is moved, hue kept, just far enough to reach the contrast text needs.
#include <QtTest>

#include "controls/readable_color.h"

using tintra::ContrastRatio;
using tintra::ReadableOn;

class ReadableColorTest : public QObject {
  Q_OBJECT

 private slots:
  // Ratios as the WCAG 2 definition gives them for well-known pairs.
  void ContrastOfKnownPairs_data() {
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x42, 0x42, 0x45) << QColor(0x42, 0x42, 0x45) << 1.0;
    QTest::newRow("mid grey on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("link blue on dark face")
        << QColor(0, 0, 238) << QColor(0x42, 0x42, 0x45) << 1.07;
    QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(0x76, 0x76, 0x76) << 4.54;
  }
  void ContrastOfKnownPairs() {
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(ContrastRatio(first, second) - ratio) < 0.01,
             qPrintable(QString::number(ContrastRatio(first, second))));
  }

  void ReadableColours_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("lighter");  // when not kept: moved toward white
    QTest::newRow("link blue, light face")
        << QColor(0, 0, 238) << QColor(0xEF, 0xEF, 0xEF) << true << false;
    QTest::newRow("link blue, dark face")
        << QColor(0, 0, 238) << QColor(0x42, 0x42, 0x45) << false << true;
    QTest::newRow("hover red, light face")
        << QColor(255, 0, 0) << QColor(0xEF, 0xEF, 0xEF) << false << false;
    QTest::newRow("visited purple, dark face")
        << QColor(85, 26, 139) << QColor(0x42, 0x42, 0x45) << false << true;
    QTest::newRow("white on dark")
        << QColor(Qt::white) << QColor(0x42, 0x42, 0x45) << true << false;
    QTest::newRow("grey on its own grey")
        << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80) << false << false;
  }
  void ReadableColours() {
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(bool, kept);
    QFETCH(bool, lighter);
    const QColor drawn = ReadableOn(text, background);
    QVERIFY(ContrastRatio(drawn, background) >= 4.5);
    if (kept) {
      QCOMPARE(drawn, text);
      return;
    }
    QVERIFY(drawn != text);
    QCOMPARE(drawn.lightness() > text.lightness(), lighter);
    // Moved no further than needed: a step back is not enough any more.
    const QColor halfway((drawn.red() + text.red()) / 2, (drawn.green() + text.green()) / 2,
                         (drawn.blue() + text.blue()) / 2);
    if (text.saturation() > 0) QCOMPARE(drawn.hue(), text.hue());
    QVERIFY(ContrastRatio(halfway, background) < 4.5);
  }
};

QTEST_MAIN(ReadableColorTest)
#include "readable_color_test.moc"
