// The controls that prepare a conversion: the mode and dialect radios, the source file chosen
// by browsing or dropping, and the button that opens the written document.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>

#include "app/edit_box/direct_text_edit.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "app/main_dialog/main_dialog_texts.h"
#include "app/text_edge.h"
#include "controls/outline_hover_button.h"
#include "engine/messages.h"
#include "platform/qt/path_bytes.h"
#include "platform/qt/pickers.h"
#include "platform/qt/service.h"
#include "platform/qt/shell.h"
#include "platform/qt/shell_codes.h"

namespace tintra {

namespace {

// The first url of a drop, when it names a local file.
std::optional<QString> FirstDroppedFile(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = mime->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return std::nullopt;
  // The url's own bytes, not toLocalFile(): that reads them as UTF-8 and loses the others.
  const QByteArray bytes =
      QByteArray::fromPercentEncoding(urls.first().path(QUrl::FullyEncoded).toLatin1());
  return platform::PathFromBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

void CColorizerDlg::OnModeDirect() {
  m_comboType->setEnabled(true);
  m_editSource->setEnabled(false);
  SetOutputControlsEnabled(false);
  m_btnBrowse->setEnabled(false);
  m_editDirectText->ShowHint(FromUtf8(text::kDirectModePlaceholder));
  // The focus selects the whole placeholder; whatever comes in first replaces it.
  m_editDirectText->setFocus(Qt::OtherFocusReason);
  m_editDirectText->selectAll();
}

void CColorizerDlg::OnModeFile() {
  m_comboType->setEnabled(false);
  m_editSource->setEnabled(true);
  if (!m_radioUbb->isChecked()) SetOutputControlsEnabled(true);
  m_btnBrowse->setEnabled(true);
  // A click on a mode, even the checked one, must not lose a paste: Ctrl+Z brings it back.
  m_editDirectText->ReplaceUndoably(QString());
}

void CColorizerDlg::OnDialectUbb() {
  SetOutputControlsEnabled(false);
}

void CColorizerDlg::OnDialectHtml() {
  if (m_radioModeFile->isChecked()) SetOutputControlsEnabled(true);
}

void CColorizerDlg::SetOutputControlsEnabled(bool enabled) {
  m_editOutput->setEnabled(enabled);
  m_btnOpenOutput->setEnabled(enabled);
}

void CColorizerDlg::OnBrowseSource() {
  const QStringList filters = SourceFilters();
  const std::optional<QString> chosen =
      platform::Service<platform::FileDialogs>::Get().OpenExistingFile(this, filters);
  if (chosen) SetSourceFile(*chosen);
}

void CColorizerDlg::SetSourceFile(const QString& path) {
  m_editSource->setText(path);
  m_editOutput->setText(path + QStringLiteral(".htm"));
}

void CColorizerDlg::OpenSourceFile(const QString& path) {
  m_radioModeFile->setChecked(true);
  OnModeFile();
  SetSourceFile(path);
}

void CColorizerDlg::OnOpenOutput() {
  const QString path = m_editOutput->text().trimmed();
  if (path.isEmpty()) {
    Inform(FromUtf8(text::kNoOutputFile), platform::MessageIcon::Information);
    return;
  }
  // The desktop answers later, so the dialog stays responsive while a browser starts.
  platform::Service<platform::Shell>::Get().Open(path, this,
                                                 [this](int code) { OnOutputOpened(code); });
}

// A missing file and a desktop without any program for it are worth a word; the programs that
// were started tell about their own failures.
void CColorizerDlg::OnOutputOpened(int code) {
  if (code == platform::kShellFileNotFound) {
    Inform(FromUtf8(text::kOutputMissing), platform::MessageIcon::Information);
  } else if (code == platform::kShellNoAssociation) {
    Inform(FromUtf8(text::kNoProgramForOutput), platform::MessageIcon::Information);
  }
}

bool CColorizerDlg::ForwardKeyToOpenList(QObject* watched, QEvent* event) {
  if (watched != m_comboType || event->type() != QEvent::KeyPress) return false;
  QAbstractItemView* list = m_comboType->view();
  if (list == nullptr || !list->isVisible()) return false;
  // The list moves its highlight on Up and Down and picks its entry on Return, as it does when
  // it has the keyboard itself; the dialog never sees these keys.
  QApplication::sendEvent(list, event);
  return true;
}

// Files dropped anywhere on the dialog, in either mode, name the source; only the first of them
// counts. Other drags (text into the edits) keep their usual meaning.
bool CColorizerDlg::HandleFileDrop(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!FirstDroppedFile(drag->mimeData())) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::optional<QString> file = FirstDroppedFile(drop->mimeData());
      if (!file) return false;
      SetSourceFile(*file);
      drop->acceptProposedAction();
      return true;
    }
    default:
      return false;
  }
}

void CColorizerDlg::dragEnterEvent(QDragEnterEvent* event) {
  if (!HandleFileDrop(event)) QDialog::dragEnterEvent(event);
}

void CColorizerDlg::dragMoveEvent(QDragMoveEvent* event) {
  if (!HandleFileDrop(event)) QDialog::dragMoveEvent(event);
}

void CColorizerDlg::dropEvent(QDropEvent* event) {
  if (!HandleFileDrop(event)) QDialog::dropEvent(event);
}

bool CColorizerDlg::eventFilter(QObject* watched, QEvent* event) {
  RefillTypeListAsItOpens(watched, event);
  if (ForwardKeyToOpenList(watched, event)) return true;
  // The edits take drops themselves; files dropped on them are the dialog's.
  if (HandleFileDrop(event)) return true;
  return QDialog::eventFilter(watched, event);
}

}  // namespace tintra
