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

// Where a window of `size` stands beside `owner` (frames, in screen pixels) on a screen with
// `room`: right of it where it fits, else left of it, else as far right as the screen allows.
QPoint PlaceBeside(const QRect& owner, const QSize& size, const QRect& room);

class CPreviewWnd : public QWidget {
  Q_OBJECT

 public:
  // A window of its own that stays with `owner` and is not blocked by it.
  explicit CPreviewWnd(QWidget* owner);

  // The markup of a conversion, as the box holds it; only the part that is shown is kept.
  void ShowMarkup(QStringView markup, DialectChoice dialect);
  // Shows the window beside its owner the first time, afterwards brings it to the front.
  void Open();

  QTextBrowser* View() const { return m_browser; }
  QLabel* LeftOutNote() const { return m_labelLeftOut; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Render();
  void PlaceBesideOwner();

  QTextBrowser* m_browser = nullptr;
  QLabel* m_labelLeftOut = nullptr;
  QString m_strMarkup;
  DialectChoice m_dialect;
  qsizetype m_nLeftOut = 0;
  // The markup changed while the window was hidden: it is rendered when the window shows.
  bool m_bStale = false;
  bool m_bPlaced = false;
};

}  // namespace tintra
