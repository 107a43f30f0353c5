#include "platform/qt/dialog_units.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <cstdint>

namespace tintra::platform {

namespace {

// a * b / c rounded half away from zero, in 64 bits: the classic MulDiv.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = (c < 0 ? -c : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

int AverageLetterWidth(const QFontMetrics& metrics) {
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
}

void RegisterSongSubstitutes() {
  static const bool registered = [] {
    const QStringList song_faces{QStringLiteral("AR PL UMing CN"),
                                 QStringLiteral("Noto Serif CJK SC")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), song_faces);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), song_faces);
    return true;
  }();
  (void)registered;
}

}  // namespace

QFont DialogFont() {
  RegisterSongSubstitutes();
  QFont font(QStringLiteral("宋体"));
  font.setPointSize(9);
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  average_char_width_ = AverageLetterWidth(metrics);
  char_height_ = metrics.height();
}

DialogUnits::DialogUnits(int average_char_width, int char_height)
    : average_char_width_(average_char_width), char_height_(char_height) {}

int DialogUnits::X(int units) const {
  return MulDiv(units, average_char_width_, 4);
}

int DialogUnits::Y(int units) const {
  return MulDiv(units, char_height_, 8);
}

QRect DialogUnits::Map(int x, int y, int w, int h) const {
  // Position and size are mapped each on its own, as the classic dialog manager creates controls.
  return QRect(QPoint(X(x), Y(y)), MapSize(w, h));
}

QSize DialogUnits::MapSize(int w, int h) const {
  return QSize(X(w), Y(h));
}

void SizeDialog(QWidget* dialog, const DialogUnits& units, int w, int h) {
  dialog->setFixedSize(units.MapSize(w, h));
}

void PlaceChild(QWidget* child, const DialogUnits& units, int x, int y, int w, int h) {
  child->setGeometry(units.Map(x, y, w, h));
}

QLabel* PlaceStaticText(QWidget* parent, const DialogUnits& units, const QString& text, int x,
                        int y, int w, int h) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceChild(label, units, x, y, w, h);
  return label;
}

}  // namespace tintra::platform
