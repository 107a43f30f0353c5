// The large edit box of the main dialog: the user pastes source into it, and the markup of
// every conversion comes back into it, selected and ready to be copied.
//
// Markup lines may end in CR LF, a lone CR or a lone LF; each is shown as a line of its own.
// Very long lines are shown in pieces (shown_lines.h); those breaks are for the eye only and
// never part of the text. As long as the box holds the markup unchanged, what the user copies
// (or drags) out of it is the markup itself, with its own line ends, not the box's rendering
// of it, and with it the same part as rich text (rich_text.h), for documents and mail.
#pragma once

#include <QPlainTextEdit>
#include <string>
#include <string_view>
#include <vector>

#include "engine/markup_dialect.h"

namespace tintra {

class CDirectTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit CDirectTextEdit(QWidget* parent = nullptr);

  // The box's text as code-page bytes with lines separated by CR LF.
  std::string CodePageText() const;
  // Shows code-page markup; one decode and one document load, whatever its size.
  void SetCodePageText(std::string_view bytes);
  // Shows `text`, each line on its own line; copies give back `text` while it is unchanged.
  void SetOriginalText(const QString& text);
  // The text shown is markup of this dialect until the next text comes in: copies carry it as
  // rich text too.
  void SetMarkupDialect(DialectChoice dialect) { markup_dialect_ = dialect; }
  // The text as it came in, whatever the user has done to it since.
  const QString& OriginalText() const { return original_; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  // Original text between two document positions, line ends as they came in.
  QString OriginalBetween(int from, int to) const;
  int OriginalIndexOf(int document_position) const;
  void AddRichText(QMimeData* mime, int from, int to) const;
  // The document's text between two positions, lines joined by `line_break` except where a line
  // only continues a long one.
  QString DocumentBetween(int from, int to, QChar line_break) const;
  void MarkContinuedLines(const std::vector<int>& added_break_positions);
  // Takes the line breaks before lines that only continue a long one out of the document's raw
  // text.
  void RemoveBreaksOfContinuedLines(QString& raw_text) const;

  QString original_;
  DialectChoice markup_dialect_;
  // Document positions of the line breaks that were CR LF: two characters in the original, one
  // in the document.
  std::vector<int> crlf_positions_;
  // Document positions of the breaks added to show long lines in pieces: none in the original.
  std::vector<int> added_break_positions_;
};

}  // namespace tintra
