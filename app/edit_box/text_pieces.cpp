#include "app/edit_box/text_pieces.h"

namespace tintra {

namespace {

bool IsLineEnd(QChar c) {
  return c == u'\n' || c == u'\r';
}

// Whether a line starts at `at`: at the text's start, or after a line end that is not the CR of
// a CR LF.
bool LineStartsAt(QStringView text, qsizetype at) {
  if (at == 0) return true;
  if (!IsLineEnd(text[at - 1])) return false;
  return !(text[at - 1] == u'\r' && at < text.size() && text[at] == u'\n');
}

bool PieceIsFull(int lines, qsizetype chars) {
  return lines >= kPieceLines || chars >= kPieceChars;
}

}  // namespace

qsizetype PieceEnd(QStringView text, qsizetype from) {
  // Shown lines are short (long ones are shown in pieces), so looking at each character up to
  // the bound costs little next to the document taking them.
  int lines = 0;
  for (qsizetype at = from + 1; at < text.size(); ++at) {
    if (!LineStartsAt(text, at)) continue;
    if (PieceIsFull(++lines, at - from)) return at;
  }
  return text.size();
}

qsizetype PieceStart(QStringView text, qsizetype to) {
  int lines = 0;
  for (qsizetype at = to - 1; at > 0; --at) {
    if (!LineStartsAt(text, at)) continue;
    if (PieceIsFull(++lines, to - at)) return at;
  }
  return 0;
}

}  // namespace tintra
