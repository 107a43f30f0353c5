#include "app/preview/preview_window.h"

#include <QLabel>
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

}  // namespace

QPoint PlaceBeside(const QRect& owner, const QSize& size, const QRect& room) {
  const int right = owner.right() + 1 + kGapToOwner;
  const int left = owner.left() - kGapToOwner - size.width();
  int x = right;
  if (right + size.width() > room.right() + 1) {
    x = left >= room.left() ? left : std::max(room.left(), room.right() + 1 - size.width());
  }
  return QPoint(x, owner.top());
}

CPreviewWnd::CPreviewWnd(QWidget* owner) : QWidget(owner, Qt::Window) {
  setWindowTitle(FromUtf8(text::kPreviewTitle));
  if (owner != nullptr) setWindowIcon(owner->windowIcon());
  m_browser = new QTextBrowser(this);
  m_browser->setOpenLinks(false);
  m_browser->setUndoRedoEnabled(false);
  m_browser->setPlaceholderText(FromUtf8(text::kPreviewEmpty));
  m_labelLeftOut = new QLabel(this);
  m_labelLeftOut->setWordWrap(true);
  m_labelLeftOut->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_browser);
  layout->addWidget(m_labelLeftOut);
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
  if (!m_bPlaced) PlaceBesideOwner();
  show();
  raise();
  activateWindow();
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
  m_bPlaced = true;
  const QWidget* owner = parentWidget();
  if (owner == nullptr) return;
  resize(owner->width() * 5 / 4, owner->height());
  const QScreen* shown_on = owner->screen();
  if (shown_on == nullptr) return;
  // Not shown yet, the window has no frame; the owner's is the best guess of its size.
  const QSize frame = size() + (owner->frameGeometry().size() - owner->size());
  move(PlaceBeside(owner->frameGeometry(), frame, shown_on->availableGeometry()));
}

}  // namespace tintra
