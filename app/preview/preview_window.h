// The preview: a window beside the main dialog that shows the markup of the last conversion as
// its reader sees it. HTML goes through Qt's rich-text engine as a browser would read the page;
// UBB is shown as a forum shows a post (markup_reader.h). It follows every conversion while it
// is open, and shows only the first part of a very large markup (preview_extent.h), saying how
// much is left out, so that a conversion never waits long for it.
#pragma once

#include <QString>
#include <QStringView>
#include <QWidget>

#include "engine/markup_dialect.h"

class QLabel;
class QTextBrowser;

namespace tintra {

// Where a window of `size` stands near `owner` (frames, in screen pixels) on a screen with
// `room`, so that it hides as little of the owner as it can: right of it where it fits, else
// left of it, else below it, else narrower (down to `min_width`) on the wider side, else where
// it covers least of the owner. A window taller or wider than the room is cut to the room.
QRect PlaceBeside(const QRect& owner, const QSize& size, const QRect& room, int min_width);

class CPreviewWnd : public QWidget {
  Q_OBJECT

 public:
  // A window of its own that stays with `owner` and is not blocked by it. It is the owner's tool
  // window: while it has the keyboard, the owner's shortcuts and mnemonics still work.
  explicit CPreviewWnd(QWidget* owner);

  // The markup of a conversion, as the box holds it; only the part that is shown is kept.
  void ShowMarkup(QStringView markup, DialectChoice dialect);
  // Shows the window beside its owner, at the size it had when last closed, and brings it to
  // the front. The keyboard stays with the owner, as it does while the window follows
  // conversions.
  void Open();

  QTextBrowser* View() const { return m_browser; }
  QLabel* LeftOutNote() const { return m_labelLeftOut; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Render();
  void PlaceBesideOwner();
  // The page as a browser shows it, black on white, whatever the desktop's theme.
  void UsePageColours();

  QTextBrowser* m_browser = nullptr;
  QLabel* m_labelLeftOut = nullptr;
  QString m_strMarkup;
  DialectChoice m_dialect;
  qsizetype m_nLeftOut = 0;
  // The markup changed while the window was hidden: it is rendered when the window shows.
  bool m_bStale = false;
  // The size the user last gave the window; empty until it has been open once.
  QSize m_sizeWanted;
  // The size it was given when it was placed last, to tell the user's own resizing.
  QSize m_sizePlaced;
};

}  // namespace tintra
