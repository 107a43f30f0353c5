#include "app/edit_box/direct_text_edit.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <new>

#include "app/edit_box/shown_lines.h"
#include "app/reader_view/rich_text.h"
#include "app/text_edge.h"

namespace tintra {

namespace {

// The user state of a line that only continues the line before it on the screen. A line the
// user splits with Enter starts without it; joining two lines removes the marked one.
constexpr int kContinuesLine = 1;

int CountBefore(const std::vector<int>& positions, int document_position) {
  return static_cast<int>(std::lower_bound(positions.begin(), positions.end(), document_position) -
                          positions.begin());
}

}  // namespace

CDirectTextEdit::CDirectTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

std::string CDirectTextEdit::CodePageText() const {
  // The document's text in one piece, its lines separated by U+2029 at their document
  // positions; only the breaks that show a long line in pieces are taken out again.
  QString text = document()->toRawText();
  RemoveBreaksOfContinuedLines(text);
  return DocumentTextToCodePage(text);
}

void CDirectTextEdit::RemoveBreaksOfContinuedLines(QString& raw_text) const {
  QChar* const begin = raw_text.data();
  QChar* kept = nullptr;  // set at the first break taken out
  qsizetype copied_up_to = 0;
  qsizetype position = 0;
  // Positions add up from the lengths: asking each block for its position costs a tree search.
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (position > 0 && block.userState() == kContinuesLine) {
      const qsizetype line_break = position - 1;
      if (kept == nullptr)
        kept = begin + line_break;
      else
        kept = std::copy(begin + copied_up_to, begin + line_break, kept);
      copied_up_to = line_break + 1;
    }
    position += block.length();
  }
  if (kept == nullptr) return;
  kept = std::copy(begin + copied_up_to, begin + raw_text.size(), kept);
  raw_text.truncate(kept - begin);
}

void CDirectTextEdit::SetCodePageText(std::string_view bytes) {
  SetOriginalText(FromCodePage(bytes));
}

void CDirectTextEdit::SetOriginalText(const QString& text) {
  // Laid out first: should memory run out there, the box still holds its old text whole.
  ShownLines shown = LayOutForShowing(text);
  original_ = text;
  markup_dialect_ = std::nullopt;
  crlf_positions_ = std::move(shown.crlf_positions);
  added_break_positions_ = std::move(shown.added_break_positions);
  // The document splits lines at CR LF, CR and LF alike; it starts unmodified, and the first
  // edit marks it modified, from when on copies follow the document. The document takes the
  // text itself: the widget's own setPlainText() would then pass over all of it once more to
  // give it the format it already has, a tenth of the time for a big text.
  document()->setPlainText(shown.text);
  MarkContinuedLines(added_break_positions_);
  document()->setModified(false);
  // As after the widget's setPlainText(): the caret at the start, and the start in view.
  setTextCursor(QTextCursor(document()));
}

void CDirectTextEdit::MarkContinuedLines(const std::vector<int>& added_break_positions) {
  auto next = added_break_positions.begin();
  int position = 0;
  for (QTextBlock block = document()->begin();
       block.isValid() && next != added_break_positions.end(); block = block.next()) {
    if (position > 0 && position - 1 == *next) {
      block.setUserState(kContinuesLine);
      ++next;
    }
    position += block.length();
  }
}

void CDirectTextEdit::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  // Whatever brings the focus here, the whole text is selected, so a paste replaces it and a
  // copy takes all of it.
  selectAll();
  ensureCursorVisible();
}

QMimeData* CDirectTextEdit::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  auto* mime = new QMimeData;
  if (document()->isModified()) {
    // As the plain-text widget copies, without the breaks that only show long lines in pieces.
    QString text = DocumentBetween(cursor.selectionStart(), cursor.selectionEnd(), u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::Nbsp, u' ');
    mime->setText(text);
  } else {
    mime->setText(OriginalBetween(cursor.selectionStart(), cursor.selectionEnd()));
    AddRichText(mime, cursor.selectionStart(), cursor.selectionEnd());
  }
  return mime;
}

void CDirectTextEdit::AddRichText(QMimeData* mime, int from, int to) const {
  // Only the markup of a conversion, and only while it is unchanged, is known to be markup.
  if (!markup_dialect_) return;
  // The rich form of a huge selection can take more memory than there is; the copy then
  // carries the markup alone rather than ending the program.
  try {
    mime->setHtml(CopiedMarkupAsHtml(original_, *markup_dialect_, OriginalIndexOf(from),
                                     OriginalIndexOf(to)));
  } catch (const std::bad_alloc&) {
  }
}

QString CDirectTextEdit::DocumentBetween(int from, int to, QChar line_break) const {
  QString text;
  for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
       block = block.next()) {
    // The break before this block lies inside the range.
    if (block.position() > from && block.userState() != kContinuesLine) text.append(line_break);
    const int start = std::max(from, block.position());
    const int stop = std::min(to, block.position() + block.length() - 1);
    if (stop > start)
      text.append(QStringView(block.text()).sliced(start - block.position(), stop - start));
  }
  return text;
}

QString CDirectTextEdit::OriginalBetween(int from, int to) const {
  const int begin = OriginalIndexOf(from);
  const int end = OriginalIndexOf(to);
  return original_.mid(begin, end - begin);
}

int CDirectTextEdit::OriginalIndexOf(int document_position) const {
  // Every CR LF before the position takes one character more in the original, every break
  // added for showing one less.
  return document_position + CountBefore(crlf_positions_, document_position) -
         CountBefore(added_break_positions_, document_position);
}

}  // namespace tintra
