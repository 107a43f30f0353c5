// Where the markup of a conversion goes: the HTML document file in file mode with HTML, a
// success message otherwise, and in every case the large edit box.
#include <QFile>
#include <QLineEdit>
#include <string>
#include <utility>

#include "app/edit_box/direct_text_edit.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "app/text_edge.h"
#include "engine/html_document.h"
#include "engine/messages.h"
#include "platform/file_io.h"
#include "platform/qt/path_bytes.h"
#include "platform/system_reason.h"

namespace tintra {

using platform::MessageIcon;

void CColorizerDlg::DeliverResult(const std::string& markup, DialectChoice dialect,
                                  TextEncoding encoding) {
  // A dialect without a page writes no file; one is written in file mode otherwise.
  if ((dialect && !RulesOf(*dialect).has_page) || !IsFileMode()) {
    Inform(FromUtf8(text::kConvertSucceeded), MessageIcon::Information);
    return;
  }
  // As typed: the path is neither trimmed nor otherwise tidied.
  m_strOutputPath = m_editOutput->text();
  // The title names the path in the page's own encoding.
  const std::string title_path =
      encoding == TextEncoding::Utf8 ? ToUtf8(m_strOutputPath) : ToCodePage(m_strOutputPath);
  const std::string document = BuildHtmlDocument(title_path, markup, encoding);
  // A write that fails part way is an error too, never reported as success; the old file stays.
  const std::optional<platform::IoError> error = platform::WriteFileReplacing(
      platform::PathBytes(m_strOutputPath), document, platform::Durability::AgainstKill);
  if (error) {
    Inform(FromUtf8(text::WithReason(text::CreateFileError(ToUtf8(m_strOutputPath)),
                                     platform::ChineseReason(*error))),
           MessageIcon::Error);
    return;
  }
  Inform(FromUtf8(text::OutputSucceeded(ToUtf8(m_strOutputPath))), MessageIcon::Information);
}

void CColorizerDlg::ShowMarkupInTextBox(std::string markup, TextEncoding encoding,
                                        CDirectTextEdit::Reading* paste) {
  const QString shown = encoding == TextEncoding::Utf8 ? FromUtf8(markup) : FromCodePage(markup);
  // The box lays the markup out and keeps it as well, decoded: the bytes are not needed again.
  std::string().swap(markup);
  // In direct mode one undo brings back what the box held, a pasted source above all:
  // converting it again after mending a syntax file, or with other options, needs no second
  // paste. A file's markup has no paste to protect, and a big file's earlier markup is not
  // worth its memory.
  if (IsFileMode()) {
    m_editDirectText->SetOriginalText(shown);
  } else if (paste != nullptr) {
    m_editDirectText->ReplaceUndoably(shown, std::move(*paste));
  } else {
    m_editDirectText->ReplaceUndoably(shown);
  }
  // Taking the focus selects all of it, ready to be copied; a box that kept the focus all along
  // is selected all the same.
  m_editDirectText->setFocus(Qt::OtherFocusReason);
  m_editDirectText->selectAll();
  m_editDirectText->ensureCursorVisible();
}

}  // namespace tintra
