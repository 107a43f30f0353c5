#include "app/edit_box/direct_text_edit.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <climits>
#include <new>
#include <utility>

#include "app/edit_box/shown_lines.h"
#include "app/edit_box/text_pieces.h"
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

// The number of document positions the shown text[from, to) takes: a CR LF takes one.
int DocumentLength(QStringView text, qsizetype from, qsizetype to) {
  const QStringView piece = text.sliced(from, to - from);
  return static_cast<int>(piece.size() - piece.count(u"\r\n"));
}

// Ctrl+Y redoes as on the desktops where the program comes from, whatever this desktop's
// own redo keys are.
bool IsRedoKey(const QKeyEvent& event) {
  return event.matches(QKeySequence::Redo) ||
         (event.key() == Qt::Key_Y && event.modifiers() == Qt::ControlModifier);
}

bool SelectsAll(const QTextCursor& cursor, const QTextDocument& document) {
  return cursor.selectionStart() == 0 && cursor.selectionEnd() == document.characterCount() - 1;
}

// Whether the key changes the text where the caret is: a character, a new line or a deletion.
// Shortcuts (with Ctrl, Alt or Meta) and caret moves do not.
bool TypesIntoText(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      return true;
    default:
      return !event.text().isEmpty() && event.text().front().isPrint();
  }
}

// Keys the box does nothing with: Escape, which goes on to the dialog and ends it, and a
// modifier pressed on its own (before a shortcut or a Shift+Tab). They need no whole text, and
// finishing a big fill first would hold the dialog for seconds.
bool LeavesTheTextAlone(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
      return true;
    default:
      return false;
  }
}

}  // namespace

CDirectTextEdit::CDirectTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
  // Each piece waits for the events that came in meanwhile: the dialog answers between pieces.
  fill_timer_.setSingleShot(true);
  fill_timer_.setInterval(0);
  connect(&fill_timer_, &QTimer::timeout, this, [this] {
    try {
      FillNextPiece();
    } catch (const std::bad_alloc&) {
      EmptyAfterFailedFill();
      emit OutOfMemory();
    }
  });
  // Any edit of a text an undo brought back gives up the redo of the replacement.
  connect(document(), &QTextDocument::undoCommandAdded, this,
          [this] { undone_replacement_.reset(); });
  connect(document(), &QTextDocument::contentsChange, this, [this] { ++changes_; });
}

QString CDirectTextEdit::DocumentRawText() const {
  CompleteFill();
  // The document's text in one piece, its lines separated by U+2029 at their document
  // positions; only the breaks that show a long line in pieces are taken out again.
  QString text = document()->toRawText();
  RemoveBreaksOfContinuedLines(text);
  return text;
}

CDirectTextEdit::HeldText CDirectTextEdit::EditedText(QString raw_text) {
  raw_text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
  return HeldText{std::move(raw_text), false, std::nullopt, true};
}

std::string CDirectTextEdit::CodePageText() const {
  return DocumentTextToCodePage(DocumentRawText());
}

CDirectTextEdit::Reading CDirectTextEdit::ReadForReplacing() const {
  Reading reading;
  QString raw_text = DocumentRawText();
  reading.code_page = DocumentTextToCodePage(raw_text);
  reading.changes_ = changes_;
  // A text that came in unedited comes back from original_, which the box keeps anyway.
  if (document()->isModified() || as_edited_) reading.edited_ = EditedText(std::move(raw_text));
  return reading;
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
  ShowText(text);
  replaced_.reset();
  undone_replacement_.reset();
}

void CDirectTextEdit::ReplaceUndoably(const QString& text) {
  // Taken before the box changes: should memory run out before it does, the box and what an
  // undo would bring back are both as they were.
  ReplaceHeld(text, HoldsNothingOfTheUser() ? HeldText{} : TextHeld());
}

void CDirectTextEdit::ReplaceUndoably(const QString& text, Reading&& reading) {
  const bool unchanged = reading.edited_ && reading.changes_ == changes_ &&
                         (document()->isModified() || as_edited_);
  if (unchanged && !HoldsNothingOfTheUser()) {
    // The reading's text goes to the undo as it is: it is not copied.
    HeldText before = std::move(*reading.edited_);
    reading.edited_.reset();
    ReplaceHeld(text, std::move(before));
    return;
  }
  reading.edited_.reset();
  ReplaceUndoably(text);
}

void CDirectTextEdit::ReplaceHeld(const QString& text, HeldText before) {
  // A hint or an empty box is nothing an undo should bring back: what it took the place of
  // stays for the undo, a paste above all.
  if (HoldsNothingOfTheUser()) {
    ShowText(text);
    undone_replacement_.reset();
    return;
  }
  ShownLines shown = LayOutForShowing(text);
  try {
    ShowLaidOut(text, std::move(shown));
  } catch (const std::bad_alloc&) {
    // The box is empty now: what it held comes back with an undo.
    replaced_ = std::move(before);
    undone_replacement_.reset();
    throw;
  }
  replaced_ = std::move(before);
  undone_replacement_.reset();
}

bool CDirectTextEdit::HoldsNothingOfTheUser() const {
  return HoldsUntouchedHint() || document()->isEmpty();
}

CDirectTextEdit::HeldText CDirectTextEdit::TextHeld() const {
  if (!document()->isModified() && !as_edited_) {
    return HeldText{original_, hint_shown_, markup_dialect_, false};
  }
  // The lines as a conversion reads them, without the breaks that only show long lines.
  return EditedText(DocumentRawText());
}

void CDirectTextEdit::BringBack(const HeldText& held) {
  ShowText(held.text);
  hint_shown_ = held.untouched_hint;
  markup_dialect_ = held.markup_dialect;
  as_edited_ = held.as_edited;
  // As after a conversion: the whole text, ready to be copied or replaced.
  selectAll();
  ensureCursorVisible();
}

bool CDirectTextEdit::CanUndo() const {
  return document()->isUndoAvailable() || replaced_.has_value();
}

bool CDirectTextEdit::CanRedo() const {
  return document()->isRedoAvailable() || undone_replacement_.has_value();
}

void CDirectTextEdit::undo() {
  CompleteFillOrReport();
  if (document()->isUndoAvailable()) {
    QPlainTextEdit::undo();
    return;
  }
  if (!replaced_) return;
  try {
    HeldText replacement = TextHeld();
    BringBack(*replaced_);
    replaced_.reset();
    undone_replacement_ = std::move(replacement);
  } catch (const std::bad_alloc&) {
    // The box keeps what it shows, or is empty if it had begun to take the text; either way
    // the next undo brings the text back again.
    emit OutOfMemory();
  }
}

void CDirectTextEdit::redo() {
  CompleteFillOrReport();
  if (document()->isRedoAvailable()) {
    QPlainTextEdit::redo();
    return;
  }
  if (!undone_replacement_) return;
  std::optional<HeldText> replaced;
  try {
    replaced = TextHeld();
    BringBack(*undone_replacement_);
    undone_replacement_.reset();
    replaced_ = std::move(replaced);
  } catch (const std::bad_alloc&) {
    // Should the box have emptied, what it showed (a paste above all) comes back with an undo,
    // and the redo is given up: redone, it would hold the empty box as what it replaced.
    if (replaced && document()->isEmpty()) {
      replaced_ = std::move(replaced);
      undone_replacement_.reset();
    }
    emit OutOfMemory();
  }
}

QMenu* CDirectTextEdit::ContextMenu() {
  CompleteFillOrReport();
  QMenu* menu = createStandardContextMenu();
  const auto take_over = [&](const QString& name, bool enabled, void (CDirectTextEdit::*step)()) {
    for (QAction* action : menu->actions()) {
      if (action->objectName() != name) continue;
      action->setEnabled(enabled);
      disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this, step);
    }
  };
  take_over(QStringLiteral("edit-undo"), CanUndo(), &CDirectTextEdit::undo);
  take_over(QStringLiteral("edit-redo"), CanRedo(), &CDirectTextEdit::redo);
  return menu;
}

void CDirectTextEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = ContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void CDirectTextEdit::ShowText(const QString& text) {
  // Laid out first: should memory run out there, the box still holds its old text whole.
  ShowLaidOut(text, LayOutForShowing(text));
}

void CDirectTextEdit::ShowLaidOut(const QString& text, ShownLines shown) {
  try {
    TakeLaidOut(text, std::move(shown));
  } catch (const std::bad_alloc&) {
    // The document may hold part of the old text or of the new: neither matches original_.
    EmptyAfterFailedFill();
    throw;
  }
}

void CDirectTextEdit::TakeLaidOut(const QString& text, ShownLines shown) {
  original_ = text;
  hint_shown_ = false;
  as_edited_ = false;
  markup_dialect_ = std::nullopt;
  crlf_positions_ = std::move(shown.crlf_positions);
  added_break_positions_ = std::move(shown.added_break_positions);
  // No piece of an earlier text may come in after this one.
  if (fill_) EndFill();
  StartFill(std::move(shown.text));
  // As after the widget's setPlainText(): the caret at the start, and the start in view.
  setTextCursor(QTextCursor(document()));
}

void CDirectTextEdit::ShowHint(const QString& hint) {
  ReplaceUndoably(hint);
  hint_shown_ = true;
}

void CDirectTextEdit::SelectUntouchedHint() {
  if (!HoldsUntouchedHint()) return;
  hint_shown_ = false;
  QTextCursor all(document());
  all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  setTextCursor(all);
}

void CDirectTextEdit::insertFromMimeData(const QMimeData* source) {
  // The hint is passed over as a replacement passes over it: an undo does not bring it back as
  // a text of the user's.
  if (source != nullptr && source->hasText() && LosesNoHistoryWhenReplaced() &&
      (HoldsUntouchedHint() || SelectsAll(textCursor(), *document()))) {
    const QString text = source->text();
    if (PieceEnd(text, 0) != text.size()) {
      PasteInPieces(text);
      return;
    }
  }
  SelectUntouchedHint();
  QPlainTextEdit::insertFromMimeData(source);
}

bool CDirectTextEdit::LosesNoHistoryWhenReplaced() const {
  // A replacement keeps one step of undo: what the box holds, and none of the user's edits
  // before it. An untouched hint or an empty box is passed over, and what an undo would bring
  // back stays.
  if (document()->isUndoAvailable()) return false;
  return HoldsNothingOfTheUser() || !replaced_.has_value();
}

void CDirectTextEdit::PasteInPieces(const QString& text) {
  // The widget's own insertion would hold the dialog for seconds (about ten for 50 MB); as a
  // replacement the paste comes in a piece at a time, and one undo brings back what it replaced.
  try {
    ReplaceUndoably(text);
  } catch (const std::bad_alloc&) {
    emit OutOfMemory();
    return;
  }
  // The user's own text from now on: copied and read back as the document holds it.
  as_edited_ = true;
  // The caret after the paste, as the widget leaves it; lines that come in above move it on.
  try {
    selectAll();
  } catch (const std::bad_alloc&) {
    emit OutOfMemory();
    return;
  }
  QTextCursor end = textCursor();
  end.clearSelection();
  setTextCursor(end);
  ensureCursorVisible();
}

void CDirectTextEdit::StartFill(QString shown_text) {
  // The document splits lines at CR LF, CR and LF alike; it starts unmodified, and the first
  // edit marks it modified, from when on copies follow the document. The document takes the
  // text itself: the widget's own setPlainText() would then pass over all of it once more to
  // give it the format it already has, a tenth of the time for a big text.
  const qsizetype first_end = PieceEnd(shown_text, 0);
  if (first_end == shown_text.size()) {
    document()->setPlainText(shown_text);
    MarkContinuedLines(document()->begin(), 0, INT_MAX);
    document()->setModified(false);
    return;
  }
  // Nothing of a fill can be undone: the user edits only the whole text.
  document()->setUndoRedoEnabled(false);
  fill_ = Fill{std::move(shown_text)};
  RestartFillAt(0, first_end);
  fill_timer_.start();
}

void CDirectTextEdit::RestartFillAt(qsizetype from, qsizetype to) {
  Fill& fill = *fill_;
  fill.from = from;
  fill.to = to;
  // Counted from the nearer end of the text: a restart at the end does not pass over all of it.
  if (from == 0) {
    fill.doc_from = 0;
    fill.doc_to = DocumentLength(fill.text, 0, to);
  } else {
    const int whole_length = static_cast<int>(fill.text.size() - crlf_positions_.size());
    fill.doc_to = whole_length - DocumentLength(fill.text, to, fill.text.size());
    fill.doc_from = fill.doc_to - DocumentLength(fill.text, from, to);
  }
  document()->setPlainText(QStringView(fill.text).sliced(from, to - from).toString());
  MarkContinuedLines(document()->begin(), fill.doc_from, fill.doc_to);
  document()->setModified(false);
}

void CDirectTextEdit::FillNextPiece() {
  if (!fill_) return;
  if (fill_->toward_start) {
    PrependPiece();
  } else {
    AppendPiece();
  }
  document()->setModified(false);
  if (fill_->from == 0 && fill_->to == fill_->text.size()) {
    EndFill();
  } else {
    fill_timer_.start();
  }
}

void CDirectTextEdit::AppendPiece() {
  Fill& fill = *fill_;
  const qsizetype end = PieceEnd(fill.text, fill.to);
  // The document ends in the empty line after the last line end it holds: the piece starts
  // there.
  const int local_start = fill.doc_to - fill.doc_from;
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QStringView(fill.text).sliced(fill.to, end - fill.to).toString());
  const int doc_end = fill.doc_to + DocumentLength(fill.text, fill.to, end);
  MarkContinuedLines(document()->findBlock(local_start), fill.doc_to, doc_end);
  fill.to = end;
  fill.doc_to = doc_end;
}

void CDirectTextEdit::PrependPiece() {
  Fill& fill = *fill_;
  const qsizetype start = PieceStart(fill.text, fill.from);
  const bool all_selected = SelectsAll(textCursor(), *document());
  const QTextBlock top = firstVisibleBlock();
  const int top_block = top.blockNumber();
  const int line_in_top_block = verticalScrollBar()->value() - top.firstLineNumber();
  const int blocks_before = document()->blockCount();

  QTextCursor cursor(document());
  cursor.insertText(QStringView(fill.text).sliced(start, fill.from - start).toString());
  const int doc_start = fill.doc_from - DocumentLength(fill.text, start, fill.from);
  // Up to the block that started the document before, whose mark now has a line before it.
  MarkContinuedLines(document()->begin(), doc_start, fill.doc_from);
  fill.from = start;
  fill.doc_from = doc_start;
  // The selection keeps its characters, so a selection of everything would lose the lines
  // that came in above it; and the view would stay on the same line numbers, which now hold
  // other lines.
  if (all_selected) {
    QTextCursor all(document());
    all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    setTextCursor(all);
  }
  KeepViewAfterLinesAbove(top_block, line_in_top_block, document()->blockCount() - blocks_before);
}

void CDirectTextEdit::KeepViewAfterLinesAbove(int top_block, int line_in_top_block,
                                              int added_blocks) {
  const QTextBlock top = document()->findBlockByNumber(top_block + added_blocks);
  if (top.isValid()) verticalScrollBar()->setValue(top.firstLineNumber() + line_in_top_block);
}

void CDirectTextEdit::EndFill() {
  fill_timer_.stop();
  fill_.reset();
  document()->setUndoRedoEnabled(true);
  document()->setModified(false);
}

void CDirectTextEdit::CompleteFill() const {
  if (!fill_) return;
  auto* self = const_cast<CDirectTextEdit*>(this);
  try {
    while (self->fill_) self->FillNextPiece();
  } catch (const std::bad_alloc&) {
    self->EmptyAfterFailedFill();
    throw;
  }
}

void CDirectTextEdit::CompleteFillOrReport() const {
  try {
    CompleteFill();
  } catch (const std::bad_alloc&) {
    emit const_cast<CDirectTextEdit*>(this)->OutOfMemory();
  }
}

void CDirectTextEdit::EmptyAfterFailedFill() {
  fill_timer_.stop();
  fill_.reset();
  original_.clear();
  as_edited_ = false;
  markup_dialect_ = std::nullopt;
  crlf_positions_.clear();
  added_break_positions_.clear();
  document()->clear();
  document()->setUndoRedoEnabled(true);
  document()->setModified(false);
}

void CDirectTextEdit::MarkContinuedLines(QTextBlock block, int position, int last_position) {
  // The blocks are walked with their lengths: asking each for its position is a tree search.
  auto next =
      std::lower_bound(added_break_positions_.begin(), added_break_positions_.end(), position - 1);
  for (; block.isValid() && position <= last_position; block = block.next()) {
    const bool continues =
        position > 0 && next != added_break_positions_.end() && *next == position - 1;
    if (continues) ++next;
    const int state = continues ? kContinuesLine : -1;
    if (block.userState() != state) block.setUserState(state);
    position += block.length();
  }
}

void CDirectTextEdit::setPlainText(const QString& text) {
  hint_shown_ = false;
  as_edited_ = true;
  replaced_.reset();
  undone_replacement_.reset();
  if (fill_) EndFill();
  QPlainTextEdit::setPlainText(text);
}

void CDirectTextEdit::insertPlainText(const QString& text) {
  CompleteFill();
  QPlainTextEdit::insertPlainText(text);
}

void CDirectTextEdit::paste() {
  CompleteFill();
  QPlainTextEdit::paste();
}

void CDirectTextEdit::clear() {
  hint_shown_ = false;
  as_edited_ = true;
  replaced_.reset();
  undone_replacement_.reset();
  if (fill_) EndFill();
  QPlainTextEdit::clear();
}

void CDirectTextEdit::selectAll() {
  if (fill_ && !fill_->toward_start) {
    // The caret goes to the end of the text, so the end is what must be in view: the document
    // starts again with the last piece, the few milliseconds of the first piece given up.
    // That piece takes memory of its own; the document may hold part of it when it fails.
    const qsizetype size = fill_->text.size();
    try {
      RestartFillAt(PieceStart(fill_->text, size), size);
    } catch (const std::bad_alloc&) {
      EmptyAfterFailedFill();
      throw;
    }
    fill_->toward_start = true;
  }
  QPlainTextEdit::selectAll();
}

void CDirectTextEdit::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  // Whatever brings the focus here, the whole text is selected, so a paste replaces it and a
  // copy takes all of it. The focus comes from the event loop as often as from a call, and an
  // exception must not leave through the loop: it would end the program.
  try {
    selectAll();
  } catch (const std::bad_alloc&) {
    emit OutOfMemory();
  }
  ensureCursorVisible();
}

QMimeData* CDirectTextEdit::createMimeDataFromSelection() const {
  CompleteFillOrReport();
  const QTextCursor cursor = textCursor();
  auto* mime = new QMimeData;
  if (document()->isModified() || as_edited_) {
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

void CDirectTextEdit::keyPressEvent(QKeyEvent* event) {
  if (LeavesTheTextAlone(*event)) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  CompleteFillOrReport();
  if (!isReadOnly() && event->matches(QKeySequence::Undo)) {
    undo();
    return;
  }
  if (!isReadOnly() && IsRedoKey(*event)) {
    redo();
    return;
  }
  if (TypesIntoText(*event)) SelectUntouchedHint();
  QPlainTextEdit::keyPressEvent(event);
}

void CDirectTextEdit::mousePressEvent(QMouseEvent* event) {
  CompleteFillOrReport();
  QPlainTextEdit::mousePressEvent(event);
}

void CDirectTextEdit::inputMethodEvent(QInputMethodEvent* event) {
  CompleteFillOrReport();
  if (!event->commitString().isEmpty()) SelectUntouchedHint();
  QPlainTextEdit::inputMethodEvent(event);
}

void CDirectTextEdit::dropEvent(QDropEvent* event) {
  CompleteFillOrReport();
  QPlainTextEdit::dropEvent(event);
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
