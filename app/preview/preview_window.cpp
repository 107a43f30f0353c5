#include "app/preview/preview_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/preview/preview_extent.h"
#include "app/preview/preview_texts.h"
#include "app/reader_view/markup_reader.h"
#include "app/reader_view/rich_text.h"
#include "app/text_edge.h"

namespace tintra {

namespace {

constexpr int kGapToOwner = 8;
// Narrower than this, a line of code is hard to follow; the window then rather covers a part
// of the dialog.
constexpr int kMinUsefulWidth = 280;

// The owner's area that a window at `where` hides.
int CoveredArea(const QRect& owner, const QRect& where) {
  const QRect covered = owner.intersected(where);
  return covered.isEmpty() ? 0 : covered.width() * covered.height();
}

// `where` moved into `room` as far as it goes.
QRect KeptInside(QRect where, const QRect& room) {
  where.moveLeft(std::max(room.left(), std::min(where.left(), room.right() + 1 - where.width())));
  where.moveTop(std::max(room.top(), std::min(where.top(), room.bottom() + 1 - where.height())));
  return where;
}

}  // namespace

QRect PlaceBeside(const QRect& owner, const QSize& size, const QRect& room, int min_width) {
  const QSize cut = size.boundedTo(room.size());
  const int right = owner.right() + 1 + kGapToOwner;
  const int left = owner.left() - kGapToOwner;
  const int below = owner.bottom() + 1 + kGapToOwner;
  const QRect beside[] = {
      QRect(QPoint(right, owner.top()), cut),
      QRect(QPoint(left - cut.width(), owner.top()), cut),
      QRect(QPoint(owner.left(), below), cut),
  };
  for (const QRect& where : beside) {
    const QRect kept = KeptInside(where, room);
    if (CoveredArea(owner, kept) == 0) return kept;
  }
  const int room_right = room.right() + 1 - right;
  const int room_left = left - room.left();
  const int narrow = std::max(room_right, room_left);
  if (narrow >= min_width) {
    const int x = room_right >= room_left ? right : left - narrow;
    return KeptInside(QRect(x, owner.top(), narrow, cut.height()), room);
  }
  // Nowhere free: of the room's corners and the owner's sides, where it hides least.
  const QRect tried[] = {
      KeptInside(QRect(QPoint(room.right() + 1 - cut.width(), owner.top()), cut), room),
      KeptInside(QRect(QPoint(room.left(), owner.top()), cut), room),
      KeptInside(QRect(QPoint(owner.left(), room.bottom() + 1 - cut.height()), cut), room),
      KeptInside(
          QRect(QPoint(room.right() + 1 - cut.width(), room.bottom() + 1 - cut.height()), cut),
          room),
      KeptInside(QRect(QPoint(room.left(), room.bottom() + 1 - cut.height()), cut), room),
  };
  const QRect* best = &tried[0];
  for (const QRect& where : tried) {
    if (CoveredArea(owner, where) < CoveredArea(owner, *best)) best = &where;
  }
  return *best;
}

CPreviewWnd::CPreviewWnd(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setWindowTitle(FromUtf8(text::kPreviewTitle));
  if (owner != nullptr) setWindowIcon(owner->windowIcon());
  m_browser = new QTextBrowser(this);
  m_browser->setOpenLinks(false);
  m_browser->setUndoRedoEnabled(false);
  m_browser->setPlaceholderText(FromUtf8(text::kPreviewEmpty));
  UsePageColours();
  m_labelLeftOut = new QLabel(this);
  m_labelLeftOut->setWordWrap(true);
  m_labelLeftOut->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_browser);
  layout->addWidget(m_labelLeftOut);
  // Opening it, and every conversion it follows, leave the keyboard where the user works.
  setAttribute(Qt::WA_ShowWithoutActivating);
}

void CPreviewWnd::UsePageColours() {
  QPalette page = m_browser->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    page.setColor(group, QPalette::Base, Qt::white);
    page.setColor(group, QPalette::Text, Qt::black);
    page.setColor(group, QPalette::PlaceholderText, QColor(0x59, 0x59, 0x59));
    page.setColor(group, QPalette::Highlight, QColor(0x33, 0x66, 0xCC));
    page.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  m_browser->setPalette(page);
}

void CPreviewWnd::ShowMarkup(QStringView markup, DialectChoice dialect) {
  const qsizetype shown = PreviewedLength(markup);
  m_strMarkup = markup.first(shown).toString();
  m_nLeftOut = markup.size() - shown;
  m_dialect = dialect;
  m_bStale = true;
  if (isVisible()) Render();
}

void CPreviewWnd::Open() {
  if (!isVisible()) PlaceBesideOwner();
  show();
  raise();
  // Some window systems give a new window the keyboard all the same.
  if (QWidget* owner = parentWidget()) owner->activateWindow();
}

void CPreviewWnd::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (size() != m_sizePlaced) m_sizeWanted = size();
}

void CPreviewWnd::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    if (QWidget* owner = parentWidget()) owner->activateWindow();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CPreviewWnd::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_bStale) Render();
}

void CPreviewWnd::Render() {
  m_bStale = false;
  if (!m_dialect || m_strMarkup.isEmpty()) {
    m_browser->clear();
  } else {
    switch (*m_dialect) {
      case MarkupDialect::HTML:
        // The page's body is the markup itself.
        m_browser->setHtml(m_strMarkup);
        break;
      case MarkupDialect::UBB:
        // A forum's reading, as rich text.
        m_browser->setHtml(
            RunsAsHtml(ReadMarkup(m_strMarkup, MarkupDialect::UBB), RichTextFont::Default));
        break;
    }
  }
  m_labelLeftOut->setVisible(m_nLeftOut > 0);
  if (m_nLeftOut > 0) {
    m_labelLeftOut->setText(FromUtf8(text::PreviewLeftOut(m_strMarkup.size(), m_nLeftOut)));
  }
}

void CPreviewWnd::PlaceBesideOwner() {
  const QWidget* owner = parentWidget();
  if (owner == nullptr) return;
  if (m_sizeWanted.isEmpty()) m_sizeWanted = QSize(owner->width() * 5 / 4, owner->height());
  const QScreen* shown_on = owner->screen();
  if (shown_on == nullptr) {
    resize(m_sizeWanted);
    return;
  }
  // Until it has been shown, the window has no frame; the owner's is the best guess of it.
  const QSize frame = owner->frameGeometry().size() - owner->size();
  const QRect placed = PlaceBeside(owner->frameGeometry(), m_sizeWanted + frame,
                                   shown_on->availableGeometry(), kMinUsefulWidth);
  m_sizePlaced = placed.size() - frame;
  resize(m_sizePlaced);
  move(placed.topLeft());
}

}  // namespace tintra
