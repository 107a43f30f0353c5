// Where a shown text is cut into the pieces in which the large edit box takes it.
//
// The text document needs about a microsecond and a half for every line it takes, so the markup
// of a big source (hundreds of thousands of lines) would keep the dialog from painting for
// half a second and more. The box takes it a piece at a time instead, each piece a few
// milliseconds' work: whole lines only, so that every piece ends where a line of the text ends
// and the document's lines are the same as if it had taken the text at once.
#pragma once

#include <QStringView>

namespace tintra {

// A piece ends after this many lines or after the first line end past this many characters,
// whichever comes first: either bound alone lets a piece of very short or very long lines take
// far longer than the others.
inline constexpr int kPieceLines = 4000;
inline constexpr qsizetype kPieceChars = 256 * 1024;

// The end of the piece of `text` that starts at `from` (the start of a line): just after a line
// end (CR LF, a lone CR or a lone LF), or the end of the text.
qsizetype PieceEnd(QStringView text, qsizetype from);
// The start of the piece of `text` that ends at `to` (the end of the text, or just after a line
// end): just after an earlier line end, or 0.
qsizetype PieceStart(QStringView text, qsizetype to);

}  // namespace tintra
