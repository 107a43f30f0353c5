#include "app/shown_lines.h"

#include <QStringView>

namespace tintra {

namespace {

constexpr QStringView kHtmlBreak = u"<br>";

// Where the long line [begin, end) is cut: after each "<br>" in it, and every kLongestShownLine
// characters in pieces that are still longer. No cut falls at the line's end, so no empty line is
// added, nor between the two halves of a surrogate pair.
std::vector<qsizetype> CutsInLine(const QString& text, qsizetype begin, qsizetype end) {
  std::vector<qsizetype> cuts;
  qsizetype piece_start = begin;
  const auto cut_long_piece = [&](qsizetype piece_end) {
    while (piece_end - piece_start > kLongestShownLine) {
      qsizetype cut = piece_start + kLongestShownLine;
      if (text[cut].isLowSurrogate()) --cut;
      cuts.push_back(cut);
      piece_start = cut;
    }
  };
  // The search stays inside the line: a text of many long lines is scanned once.
  const QStringView line = QStringView(text).sliced(begin, end - begin);
  for (qsizetype found = line.indexOf(kHtmlBreak); found >= 0;
       found = line.indexOf(kHtmlBreak, found + kHtmlBreak.size())) {
    const qsizetype after_break = begin + found + kHtmlBreak.size();
    if (after_break >= end) break;
    cut_long_piece(after_break);
    cuts.push_back(after_break);
    piece_start = after_break;
  }
  cut_long_piece(end);
  return cuts;
}

void AppendLine(const QString& original, qsizetype begin, qsizetype end, ShownLines& shown,
                int& document_position) {
  const QStringView text(original);
  qsizetype from = begin;
  if (end - begin > kLongestShownLine) {
    for (const qsizetype cut : CutsInLine(original, begin, end)) {
      shown.text.append(text.sliced(from, cut - from));
      document_position += static_cast<int>(cut - from);
      shown.added_break_positions.push_back(document_position);
      shown.text.append(u'\n');
      ++document_position;
      from = cut;
    }
  }
  shown.text.append(text.sliced(from, end - from));
  document_position += static_cast<int>(end - from);
}

}  // namespace

ShownLines LayOutForShowing(const QString& original) {
  ShownLines shown;
  shown.text.reserve(original.size());
  const qsizetype size = original.size();
  int document_position = 0;
  qsizetype begin = 0;
  for (;;) {
    qsizetype end = begin;
    while (end < size && original[end] != u'\r' && original[end] != u'\n') ++end;
    AppendLine(original, begin, end, shown, document_position);
    if (end == size) break;
    // CR LF, a lone CR and a lone LF each end a line and take one document position.
    const bool crlf = original[end] == u'\r' && end + 1 < size && original[end + 1] == u'\n';
    if (crlf) shown.crlf_positions.push_back(document_position);
    const qsizetype width = crlf ? 2 : 1;
    shown.text.append(QStringView(original).sliced(end, width));
    ++document_position;
    begin = end + width;
  }
  return shown;
}

}  // namespace tintra
