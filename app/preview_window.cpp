#include "app/preview_window.h"

#include <QLabel>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/markup_reader.h"
#include "app/preview_extent.h"
#include "app/preview_texts.h"
#include "app/rich_text.h"
#include "app/text_edge.h"

namespace tintra {

namespace {

constexpr int kGapToOwner = 8;

}  // namespace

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
  } else if (*m_dialect == MarkupDialect::HTML) {
    // The page's body is the markup itself.
    m_browser->setHtml(m_strMarkup);
  } else {
    m_browser->setHtml(
        RunsAsHtml(ReadMarkup(m_strMarkup, MarkupDialect::UBB), RichTextFont::Default));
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
  const QRect frame = owner->frameGeometry();
  resize(frame.width() * 5 / 4, owner->height());
  const QScreen* shown_on = owner->screen();
  const QRect room = shown_on != nullptr ? shown_on->availableGeometry() : QRect();
  const int width = frameGeometry().width();
  // Right of the dialog where there is room, else left of it, else as far right as fits.
  int x = frame.right() + 1 + kGapToOwner;
  if (!room.isNull() && x + width > room.right() + 1) {
    const int left = frame.left() - kGapToOwner - width;
    x = left >= room.left() ? left : std::max(room.left(), room.right() + 1 - width);
  }
  move(x, frame.top());
}

}  // namespace tintra
