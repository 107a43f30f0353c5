// The word lists of a conversion, read afresh from the syntax file its type string names.
#include <QCoreApplication>
#include <QFile>

#include "app/main_dialog/colorizer_dialog.h"
#include "app/text_edge.h"
#include "engine/messages.h"
#include "engine/syntax_file.h"
#include "platform/qt/service.h"

namespace tintra {

void CColorizerDlg::LoadSyntaxFile() {
  const std::string folder = QFile::encodeName(m_strSyntaxFolder).toStdString();
  const std::string type = QFile::encodeName(m_strType).toStdString();
  std::string reason;
  const SyntaxLoad loaded = LoadSyntaxTables(folder, type, m_tables, &reason);
  if (loaded == SyntaxLoad::Loaded) return;
  // The conversion goes on without word colours; the boxes tell which file had no words.
  auto& boxes = platform::Service<platform::MessageBoxes>::Get();
  if (loaded == SyntaxLoad::CannotRead) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(SyntaxFilePath(folder, type)));
    boxes.Show(this, FromUtf8(text::WithReason(text::ReadError(ToUtf8(path)), reason)),
               m_strCaption, platform::MessageIcon::Error);
    return;
  }
  boxes.Show(this, m_strType, QCoreApplication::applicationName(), platform::MessageIcon::None);
  boxes.Show(this, FromUtf8(text::kSyntaxFileError), m_strCaption, platform::MessageIcon::Error);
}

}  // namespace tintra
