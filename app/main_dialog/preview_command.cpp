// The way to the preview window: the dialog's context menu and F5 (a key no mnemonic uses and
// that the large edit box leaves alone); the window follows every conversion.
#include <QShortcut>

#include "app/edit_box/direct_text_edit.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "app/preview/preview_window.h"

namespace tintra {

void CColorizerDlg::SetUpPreview() {
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), this);
  connect(shortcut, &QShortcut::activated, this, &CColorizerDlg::OnPreview);
}

CPreviewWnd* CColorizerDlg::PreviewWindow() {
  // Made at the first conversion or opening, whichever comes first; until then the dialog has
  // no window of its own besides itself.
  if (m_wndPreview == nullptr) m_wndPreview = new CPreviewWnd(this);
  return m_wndPreview;
}

void CColorizerDlg::OnPreview() {
  PreviewWindow()->Open();
}

void CColorizerDlg::FollowConversion(DialectChoice dialect) {
  m_editDirectText->SetMarkupDialect(dialect);
  PreviewWindow()->ShowMarkup(m_editDirectText->OriginalText(), dialect);
}

}  // namespace tintra
