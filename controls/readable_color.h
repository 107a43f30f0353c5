// Text colours that stay readable on what they are drawn on. The controls keep the colours
// their owners give them; only where such a colour would be hard to read on the background of
// the desktop's theme (the link blue on a dark button face) is it made lighter or darker, its
// hue kept, just far enough to reach the contrast that text needs.
#pragma once

#include <QColor>
#include <QPalette>

namespace tintra {

// The contrast that normal text needs against its background (WCAG 2, level AA).
inline constexpr double kReadableContrast = 4.5;

// The relative luminance of an opaque colour, 0 (black) to 1 (white), as WCAG 2 defines it.
double RelativeLuminance(QColor color);
// The contrast ratio of two opaque colours, 1 (none) to 21 (black on white).
double ContrastRatio(QColor first, QColor second);
// `text` when it reaches `contrast` on `background`; otherwise `text` moved toward black or
// white (the side with more room on this background) until it does.
QColor ReadableOn(QColor text, QColor background, double contrast = kReadableContrast);

// `palette` with its selection colour darkened or lightened, where needed, so that selected
// text (in the selection's own text colour) reads on it; the selection's hue is kept.
QPalette WithReadableSelection(QPalette palette);

}  // namespace tintra
