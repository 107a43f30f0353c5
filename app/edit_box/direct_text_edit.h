// The large edit box of the main dialog: the user pastes source into it, and the markup of
// every conversion comes back into it, selected and ready to be copied.
//
// Markup lines may end in CR LF, a lone CR or a lone LF; each is shown as a line of its own.
// Very long lines are shown in pieces (shown_lines.h); those breaks are for the eye only and
// never part of the text. As long as the box holds the markup unchanged, what the user copies
// (or drags) out of it is the markup itself, with its own line ends, not the box's rendering
// of it, and with it the same part as rich text (rich_text.h), for documents and mail.
//
// A big text reaches the document in pieces (text_pieces.h): the first at once, so that the box
// paints without waiting, the rest from the event loop. Whatever needs the whole text first
// finishes the filling at once: reading the text, copying or dragging, every key that acts on
// the text, every mouse, input-method and drop event, a new text. Escape, which ends the
// dialog, and a modifier pressed alone do not wait for it. So the user never reads, copies,
// edits or converts a part; only the lines in view come sooner, and the view can be scrolled
// while the rest comes.
#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/markup_dialect.h"

class QMenu;

namespace tintra {

struct ShownLines;

class CDirectTextEdit : public QPlainTextEdit {
  Q_OBJECT

 private:
  // What the box shows, as it must come back after an undo or redo of a replacement.
  struct HeldText {
    QString text;
    bool untouched_hint = false;
    DialectChoice markup_dialect;
    // Text the user had typed or pasted: copied as the widget copies what is typed.
    bool as_edited = false;
  };

 public:
  // The box's text read once for a conversion that then puts its markup in place of it: the
  // engine's bytes and what an undo brings back come from one pass over the document, which
  // for a big paste is as big as the paste twice over.
  class Reading {
   public:
    // As CodePageText() gives it; the caller may release it once converted.
    std::string code_page;

   private:
    friend class CDirectTextEdit;
    // The text as typed or pasted; none when the box holds a text it keeps anyway.
    std::optional<HeldText> edited_;
    // The box's count of changes when read: the edited text is used only while it stands.
    quint64 changes_ = 0;
  };

  explicit CDirectTextEdit(QWidget* parent = nullptr);

  // The box's text as code-page bytes with lines separated by CR LF.
  std::string CodePageText() const;
  Reading ReadForReplacing() const;
  // SetOriginalText() for code-page bytes, as the tests and benchmarks hold markup; the dialog
  // decodes its markup itself, UTF-8 or code page.
  void SetCodePageText(std::string_view bytes);
  // Shows `text`, each line on its own line; copies give back `text` while it is unchanged.
  void SetOriginalText(const QString& text);
  // The same in place of what the box holds, as one step of its own: the next undo that finds
  // nothing of the user's own to undo brings the box's text back as it was (a paste with its
  // line ends, the markup of an earlier conversion with its rich copies), and a redo `text`.
  // Editing the text brought back gives up that redo, as any undo's redo is given up. A box
  // that holds an untouched hint or nothing is passed over: the undo brings back what was
  // there before it. Should memory run out once the box has begun to change, it is left empty
  // and the undo still brings back what it held; the exception goes on.
  void ReplaceUndoably(const QString& text);
  // The same with what the box held taken from `reading` while the box is unchanged since;
  // `reading` is used up.
  void ReplaceUndoably(const QString& text, Reading&& reading);
  // Shows `hint` in an empty box, in place of what the box holds as ReplaceUndoably() does.
  // While the box holds it untouched, the first paste, typed key, input-method text or drop
  // replaces all of it, wherever the caret is: a click into the box before pasting must not
  // mix the hint into the code.
  void ShowHint(const QString& hint);
  bool HoldsUntouchedHint() const { return hint_shown_ && !document()->isModified(); }
  // The text shown is markup of this dialect until the next text comes in: copies carry it as
  // rich text too.
  void SetMarkupDialect(DialectChoice dialect) { markup_dialect_ = dialect; }
  // The text as it came in, whatever the user has done to it since.
  const QString& OriginalText() const { return original_; }
  // Whether part of the text is still on its way into the document.
  bool IsFilling() const { return fill_.has_value(); }

  // These act on the whole text: a fill in progress is finished first, or replaced. They hide
  // the widget's own, which are not virtual: calls through the widget's type miss them.
  void setPlainText(const QString& text);
  void insertPlainText(const QString& text);
  void paste();
  void clear();
  // The user's own edits first, then the replacement above; from the keyboard (the desktop's
  // keys, and Ctrl+Y for redo as well) and the context menu alike.
  void undo();
  void redo();
  bool CanUndo() const;
  bool CanRedo() const;
  // The widget's own menu, its Undo and Redo taken by the two above.
  QMenu* ContextMenu();
  // Selects the whole text. During a fill the box shows the end of it, where the caret now
  // is, at once, and the lines before it come in above. Should memory run out for that end,
  // the box is left empty and the exception goes on. Taking the focus selects all the same,
  // and reports running out of memory through OutOfMemory().
  void selectAll();

 signals:
  // Memory ran out while the rest of a text came into the document from the event loop, after
  // its first part was shown, or while the box took the focus during that: the box is empty
  // rather than showing part of the text. (Only
  // where it can be caught: the text document itself does not survive a failed allocation
  // inside it, whether it takes a text at once or in pieces.)
  void OutOfMemory();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Every paste and drop passes here, from the keyboard, the context menu or the mouse.
  void insertFromMimeData(const QMimeData* source) override;

 private:
  HeldText TextHeld() const;
  void ReplaceHeld(const QString& text, HeldText before);
  // The document's text without the breaks that only show long lines, lines apart as the
  // document keeps them.
  QString DocumentRawText() const;
  // Its lines apart by LF, as an edited text comes back.
  static HeldText EditedText(QString raw_text);
  // An untouched hint or no text at all.
  bool HoldsNothingOfTheUser() const;
  // Should memory run out, the box is left empty and the exception goes on.
  void BringBack(const HeldText& held);
  // Shows `text` without touching what an undo or redo would bring back. Should memory run out
  // while laying it out, the box holds its old text; later, the box is left empty. The
  // exception goes on in both cases.
  void ShowText(const QString& text);
  void ShowLaidOut(const QString& text, ShownLines shown);
  void TakeLaidOut(const QString& text, ShownLines shown);

  // Selects the whole untouched hint, so that what comes in next replaces it.
  void SelectUntouchedHint();
  // Whether a replacement of the whole text would keep every undo step there is: none of the
  // user's edits to undo, and nothing an undo brings back that the replacement would drop.
  bool LosesNoHistoryWhenReplaced() const;
  // A paste of more than one piece in place of the whole text.
  void PasteInPieces(const QString& text);

  // The shown text while part of it is still outside the document, which holds the lines of
  // text[from, to): whole document positions doc_from and doc_to.
  struct Fill {
    QString text;
    qsizetype from = 0;
    qsizetype to = 0;
    int doc_from = 0;
    int doc_to = 0;
    // Pieces go in before what the document holds: the whole text is selected, the caret at
    // its end and in view.
    bool toward_start = false;
  };

  void StartFill(QString shown_text);
  void FillNextPiece();
  void AppendPiece();
  void PrependPiece();
  // Puts text[from, to) of the fill into an empty document on its own; `from` is the start of
  // the text or `to` its end.
  void RestartFillAt(qsizetype from, qsizetype to);
  void EndFill();
  // Finishes the fill at once. Should memory run out, the box is left empty and the exception
  // goes on to the caller.
  void CompleteFill() const;
  // The same for callers that cannot pass the exception on (the event loop): they are told
  // through OutOfMemory().
  void CompleteFillOrReport() const;
  void EmptyAfterFailedFill();
  // Keeps the lines that were in view in view after lines came in above them.
  void KeepViewAfterLinesAbove(int top_block, int line_in_top_block, int added_blocks);

  // Original text between two document positions, line ends as they came in.
  QString OriginalBetween(int from, int to) const;
  int OriginalIndexOf(int document_position) const;
  void AddRichText(QMimeData* mime, int from, int to) const;
  // The document's text between two positions, lines joined by `line_break` except where a line
  // only continues a long one.
  QString DocumentBetween(int from, int to, QChar line_break) const;
  // Sets the continued-line marks of the blocks from `block`, whose start is at the whole
  // document's position `position`, up to the one that starts at `last_position`.
  void MarkContinuedLines(QTextBlock block, int position, int last_position);
  // Takes the line breaks before lines that only continue a long one out of the document's raw
  // text.
  void RemoveBreaksOfContinuedLines(QString& raw_text) const;

  QString original_;
  // Counts every change of the document's text, a fill's pieces included.
  quint64 changes_ = 0;
  bool hint_shown_ = false;
  // The text shown is not one that came in through SetOriginalText(): the widget's own
  // setPlainText() or clear(), or what the user had typed or pasted, brought back by an undo.
  // It is copied as the widget copies, and original_ does not hold it.
  bool as_edited_ = false;
  // What the last replacement took the place of, until it is undone; and after that the
  // replacement, until it is redone or the user edits.
  std::optional<HeldText> replaced_;
  std::optional<HeldText> undone_replacement_;
  DialectChoice markup_dialect_;
  // Document positions of the line breaks that were CR LF: two characters in the original, one
  // in the document.
  std::vector<int> crlf_positions_;
  // Document positions of the breaks added to show long lines in pieces: none in the original.
  std::vector<int> added_break_positions_;
  // Finishing a fill changes only how much of the unchanged text the document holds, which is
  // why readers of the whole text may do it.
  mutable std::optional<Fill> fill_;
  QTimer fill_timer_;
};

}  // namespace tintra
