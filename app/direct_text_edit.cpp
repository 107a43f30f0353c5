#include "app/direct_text_edit.h"

#include <QMimeData>
#include <QTextCursor>
#include <algorithm>

#include "app/text_edge.h"

namespace tintra {

namespace {

std::vector<int> CrLfDocumentPositions(const QString& text) {
  std::vector<int> positions;
  int document_position = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++document_position) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      positions.push_back(document_position);
      ++i;
    }
  }
  return positions;
}

}  // namespace

CDirectTextEdit::CDirectTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

std::string CDirectTextEdit::CodePageText() const {
  return DocumentTextToCodePage(document()->toRawText());
}

void CDirectTextEdit::SetCodePageText(std::string_view bytes) {
  SetOriginalText(FromCodePage(bytes));
}

void CDirectTextEdit::SetOriginalText(const QString& text) {
  original_ = text;
  crlf_positions_ = CrLfDocumentPositions(original_);
  // The document splits lines at CR LF, CR and LF alike; it starts unmodified, and the first
  // edit marks it modified, from when on copies follow the document.
  setPlainText(original_);
  document()->setModified(false);
}

void CDirectTextEdit::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  // Whatever brings the focus here, the whole text is selected, so a paste replaces it and a
  // copy takes all of it.
  selectAll();
  ensureCursorVisible();
}

QMimeData* CDirectTextEdit::createMimeDataFromSelection() const {
  if (document()->isModified()) return QPlainTextEdit::createMimeDataFromSelection();
  const QTextCursor cursor = textCursor();
  auto* mime = new QMimeData;
  mime->setText(OriginalBetween(cursor.selectionStart(), cursor.selectionEnd()));
  return mime;
}

QString CDirectTextEdit::OriginalBetween(int from, int to) const {
  const int begin = OriginalIndexOf(from);
  const int end = OriginalIndexOf(to);
  return original_.mid(begin, end - begin);
}

int CDirectTextEdit::OriginalIndexOf(int document_position) const {
  // Every CR LF before the position takes one character more in the original.
  const auto before =
      std::lower_bound(crlf_positions_.begin(), crlf_positions_.end(), document_position);
  return document_position + static_cast<int>(before - crlf_positions_.begin());
}

}  // namespace tintra
