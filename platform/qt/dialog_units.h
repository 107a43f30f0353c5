// The dialog font and dialog units: dialog templates give positions and sizes in units of a
// quarter of the font's average character width and an eighth of its character height, so a
// dialog keeps its proportions whatever the font's pixel size.
//
// With the dialog font on AR PL UMing CN at 96 dpi (9 pt = 12 px) the letters average 6 pixels
// and the height is 12, as with SimSun on the original desktop: a 320 x 240 template becomes a
// client area of 480 x 360 pixels, 135 x 212 becomes 203 x 318, 235 x 88 becomes 353 x 132.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class QLabel;
class QWidget;

namespace tintra::platform {

// "宋体" at 9 points. Both that name and "SimSun" are substituted by an installed Song (Ming)
// face, "AR PL UMing CN" or else "Noto Serif CJK SC", where no font of that name exists.
QFont DialogFont();

class DialogUnits {
 public:
  // Measures the font: the average width of the 52 letters A-Z a-z, rounded, and the height.
  explicit DialogUnits(const QFont& font);
  // Base units given directly (pixels per 4 horizontal and 8 vertical units).
  DialogUnits(int average_char_width, int char_height);

  QRect Map(int x, int y, int w, int h) const;
  QSize MapSize(int w, int h) const;
  int X(int units) const;
  int Y(int units) const;

  int AverageCharWidth() const { return average_char_width_; }
  int CharHeight() const { return char_height_; }

 private:
  int average_char_width_;
  int char_height_;
};

// Gives the dialog window a client area of the template's size (in dialog units) and makes it
// fixed, as a dialog with a modal frame is.
void SizeDialog(QWidget* dialog, const DialogUnits& units, int w, int h);

// Places a child widget at a template rectangle (dialog units, relative to the client area).
void PlaceChild(QWidget* child, const DialogUnits& units, int x, int y, int w, int h);

// A template's static text: plain text (an "&" is shown as it is), left and top aligned, placed
// at its rectangle.
QLabel* PlaceStaticText(QWidget* parent, const DialogUnits& units, const QString& text, int x,
                        int y, int w, int h);

}  // namespace tintra::platform
