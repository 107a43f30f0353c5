// How text is laid out for showing in the large edit box.
//
// HTML markup with line numbers has no line ends at all: the whole conversion is one line, tens of
// megabytes for a big source. The text widget lays out and measures a line as one piece on every
// repaint (even for the blinking caret), which would leave the dialog frozen for seconds at a time.
// Such lines are therefore shown in pieces, each on a line of its own: after every "<br>" they
// contain, and pieces that are still too long are cut after a fixed number of characters. The
// breaks added here exist only on the screen; they are not part of the text.
#pragma once

#include <QString>
#include <vector>

namespace tintra {

// Lines up to this many characters are shown whole.
inline constexpr qsizetype kLongestShownLine = 4096;

struct ShownLines {
  // The text to show: the original with an LF at every added break.
  QString text;
  // Document positions (a line break counts one) of the breaks that were CR LF in the original.
  std::vector<int> crlf_positions;
  // Document positions of the breaks added for showing only.
  std::vector<int> added_break_positions;
};

ShownLines LayOutForShowing(const QString& original);

}  // namespace tintra
