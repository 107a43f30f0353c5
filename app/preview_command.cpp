// The way to the preview window: the dialog's context menu and F5 (a key no mnemonic uses and
// that the large edit box leaves alone); the window follows every conversion.
#include <QShortcut>

#include "app/colorizer_dialog.h"
#include "app/direct_text_edit.h"
#include "app/preview_window.h"

namespace tintra {

void CColorizerDlg::SetUpPreview() {
  m_wndPreview = new CPreviewWnd(this);
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), this);
  connect(shortcut, &QShortcut::activated, this, &CColorizerDlg::OnPreview);
}

void CColorizerDlg::OnPreview() {
  m_wndPreview->Open();
}

void CColorizerDlg::FollowConversion(DialectChoice dialect) {
  m_editDirectText->SetMarkupDialect(dialect);
  m_wndPreview->ShowMarkup(m_editDirectText->OriginalText(), dialect);
}

}  // namespace tintra
