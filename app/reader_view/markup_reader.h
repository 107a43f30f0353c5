// Reads our own markup back into what its reader sees: text in colour runs (and bold runs in UBB),
// with every line ended by '\n'. The one reader of the markup in the dialog: the preview renders
// UBB posts from it, and copies from the large edit box take their rich-text form from it.
//
// HTML is read as a browser reads it: "<br>" ends a line, entities stand for their characters,
// and raw white space (line ends too) collapses into one blank, none at the start of a line.
// UBB is read as a forum reads it: "[color=...]" and "[b]" runs, every line end a line end,
// every blank kept; a "[" that starts no tag (as in the inert "[[b][/b]") is a plain "[".
#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <vector>

#include "engine/markup_dialect.h"

namespace tintra {

struct MarkupRun {
  QString text;  // lines end in '\n'; "&nbsp;" is U+00A0
  QColor color;  // invalid where the text keeps the surrounding colour
  bool bold = false;
};

// What the reader sees of markup[from, to), `to` < 0 meaning the end. Tags before `from` still
// count, so a part that starts inside a comment is coloured as a comment.
std::vector<MarkupRun> ReadMarkup(QStringView markup, MarkupDialect dialect, qsizetype from = 0,
                                  qsizetype to = -1);

}  // namespace tintra
