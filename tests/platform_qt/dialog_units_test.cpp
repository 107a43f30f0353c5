#include "platform/qt/dialog_units.h"

#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

#include "tests/platform_qt/test_support.h"

namespace tintra::platform {
namespace {

TEST(DialogUnitsTest, MapsWithBaseUnitsRoundedHalfUp) {
  const DialogUnits units(6, 13);  // 6 pixels per 4 units across, 13 per 8 down
  EXPECT_EQ(units.X(4), 6);
  EXPECT_EQ(units.X(1), 2);  // 1.5
  EXPECT_EQ(units.X(3), 5);  // 4.5
  EXPECT_EQ(units.X(5), 8);  // 7.5
  EXPECT_EQ(units.X(-1), -2);
  EXPECT_EQ(units.X(0), 0);
  EXPECT_EQ(units.Y(8), 13);
  EXPECT_EQ(units.Y(1), 2);    // 1.625
  EXPECT_EQ(units.Y(3), 5);    // 4.875
  EXPECT_EQ(units.Y(4), 7);    // 6.5
  EXPECT_EQ(units.Y(14), 23);  // 22.75
  EXPECT_EQ(units.MapSize(320, 240), QSize(480, 390));
}

TEST(DialogUnitsTest, MapsPositionAndSizeEachOnItsOwn) {
  const DialogUnits units(7, 15);
  EXPECT_EQ(units.Map(7, 7, 50, 14), QRect(units.X(7), units.Y(7), units.X(50), units.Y(14)));
  EXPECT_EQ(units.Map(3, 1, 1, 3), QRect(5, 2, 2, 6));
}

TEST(DialogUnitsTest, MeasuresTheLettersAndHeightOfTheFont) {
  QFont font = DialogFont();
  const QFontMetrics metrics(font);
  const int letters =
      metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const DialogUnits units(font);
  EXPECT_EQ(units.AverageCharWidth(), (letters + 26) / 52);
  EXPECT_EQ(units.CharHeight(), metrics.height());
  EXPECT_GT(units.AverageCharWidth(), 0);
  EXPECT_EQ(units.X(4), units.AverageCharWidth());
  EXPECT_EQ(units.Y(8), units.CharHeight());
}

TEST(DialogUnitsTest, ALargerFontGivesProportionallyLargerDialogs) {
  QFont small = DialogFont();
  small.setPixelSize(12);
  QFont large = small;
  large.setPixelSize(24);
  const QSize small_dialog = DialogUnits(small).MapSize(320, 240);
  const QSize large_dialog = DialogUnits(large).MapSize(320, 240);
  EXPECT_NEAR(large_dialog.width(), 2 * small_dialog.width(), 0.2 * small_dialog.width());
  EXPECT_NEAR(large_dialog.height(), 2 * small_dialog.height(), 0.2 * small_dialog.height());
}

TEST(DialogFontTest, IsTheSongFaceAtNinePoints) {
  const QFont font = DialogFont();
  EXPECT_EQ(font.family(), QStringLiteral("宋体"));
  EXPECT_EQ(font.pointSize(), 9);
  // Qt keeps substitutes in lower case.
  const QStringList song_faces{"ar pl uming cn", "noto serif cjk sc"};
  EXPECT_EQ(QFont::substitutes("宋体").mid(0, 2), song_faces);
  EXPECT_EQ(QFont::substitutes("SimSun").mid(0, 2), song_faces);
  if (!QFontDatabase::families().contains("AR PL UMing CN"))
    GTEST_SKIP() << "AR PL UMing CN is not installed";
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("AR PL UMing CN"));
  QFont by_latin_name("SimSun");
  by_latin_name.setPointSize(9);
  EXPECT_EQ(QFontInfo(by_latin_name).family(), QStringLiteral("AR PL UMing CN"));
}

TEST(PlaceChildTest, SizesTheDialogAndPlacesChildrenInPixels) {
  const DialogUnits units(6, 12);
  QWidget dialog;
  auto* child = new QWidget(&dialog);
  SizeDialog(&dialog, units, 235, 88);
  PlaceChild(child, units, 7, 10, 50, 14);
  EXPECT_EQ(dialog.size(), QSize(353, 132));  // 352.5 rounds up
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_EQ(child->geometry(), QRect(11, 15, 75, 21));
}

}  // namespace
}  // namespace tintra::platform
