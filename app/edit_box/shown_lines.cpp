#include "app/edit_box/shown_lines.h"

#include <QStringView>
#include <algorithm>

namespace tintra {

namespace {

constexpr QStringView kHtmlBreak = u"<br>";

// The next "<br>" in `line` from `from`, or -1. Found through its "<": the search for one
// character is many times faster than the general one for a word, and markup has few.
qsizetype NextBreak(QStringView line, qsizetype from) {
  for (qsizetype found = line.indexOf(u'<', from); found >= 0;
       found = line.indexOf(u'<', found + 1)) {
    if (line.sliced(found).startsWith(kHtmlBreak)) return found;
  }
  return -1;
}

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
  for (qsizetype found = NextBreak(line, 0); found >= 0;
       found = NextBreak(line, found + kHtmlBreak.size())) {
    const qsizetype after_break = begin + found + kHtmlBreak.size();
    if (after_break >= end) break;
    cut_long_piece(after_break);
    cuts.push_back(after_break);
    piece_start = after_break;
  }
  cut_long_piece(end);
  return cuts;
}

// The ends of lines, found with the fast search for one character: the next CR and the next LF
// are each looked for again only once the lines have passed them, so every character is looked
// at once for each of the two.
class LineEnds {
 public:
  explicit LineEnds(QStringView text) : text_(text) {}

  // The end of the line that starts at `from`: its CR or LF, or the end of the text.
  qsizetype From(qsizetype from) {
    const qsizetype cr = Next(next_cr_, u'\r', from);
    const qsizetype lf = Next(next_lf_, u'\n', from);
    if (cr < 0 && lf < 0) return text_.size();
    if (cr < 0 || lf < 0) return std::max(cr, lf);
    return std::min(cr, lf);
  }

 private:
  qsizetype Next(qsizetype& next, char16_t c, qsizetype from) {
    if (next != kNone && next < from) next = text_.indexOf(QChar(c), from);
    return next;
  }

  static constexpr qsizetype kNone = -1;
  QStringView text_;
  qsizetype next_cr_ = -2;  // not looked for yet
  qsizetype next_lf_ = -2;
};

// Room for `more` characters after what `text` holds, growing by half at least: a text of many
// long lines is not copied again for each.
void ReserveMore(QString& text, qsizetype more) {
  const qsizetype needed = text.size() + more;
  if (needed > text.capacity())
    text.reserve(std::max(needed, text.capacity() + text.capacity() / 2));
}

}  // namespace

ShownLines LayOutForShowing(const QString& original) {
  ShownLines shown;
  const QStringView text(original);
  const qsizetype size = text.size();
  // original[0, copied) is in shown.text; the text is only copied once a line is cut.
  qsizetype copied = 0;
  int document_position = 0;  // of the line's start
  qsizetype begin = 0;
  LineEnds line_ends(text);
  for (;;) {
    const qsizetype end = line_ends.From(begin);
    qsizetype from = begin;
    if (end - begin > kLongestShownLine) {
      const std::vector<qsizetype> cuts = CutsInLine(original, begin, end);
      ReserveMore(shown.text, (size - copied) + static_cast<qsizetype>(cuts.size()));
      for (const qsizetype cut : cuts) {
        shown.text.append(text.sliced(copied, cut - copied));
        document_position += static_cast<int>(cut - from);
        shown.added_break_positions.push_back(document_position);
        shown.text.append(u'\n');
        ++document_position;
        copied = from = cut;
      }
    }
    document_position += static_cast<int>(end - from);
    if (end == size) break;
    // CR LF, a lone CR and a lone LF each end a line and take one document position.
    const bool crlf = text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n';
    if (crlf) shown.crlf_positions.push_back(document_position);
    ++document_position;
    begin = end + (crlf ? 2 : 1);
  }
  // No cut falls at a line's start, so nothing copied means nothing cut: the text is shared.
  if (copied == 0) {
    shown.text = original;
  } else {
    shown.text.append(text.sliced(copied));
  }
  return shown;
}

}  // namespace tintra
