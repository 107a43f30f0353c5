// The word lists of a conversion, read afresh from the syntax file its type string names.
#include <QCoreApplication>
#include <QFile>

#include "app/colorizer_dialog.h"
#include "app/text_edge.h"
#include "engine/messages.h"
#include "engine/syntax_file.h"
#include "platform/qt/service.h"

namespace tintra {

void CColorizerDlg::LoadSyntaxFile() {
  const SyntaxLoad loaded = LoadSyntaxTables(QFile::encodeName(m_strSyntaxFolder).toStdString(),
                                             QFile::encodeName(m_strType).toStdString(), m_tables);
  if (loaded == SyntaxLoad::Loaded) return;
  // The conversion goes on without word colours; the two boxes tell which type had no file.
  auto& boxes = platform::Service<platform::MessageBoxes>::Get();
  boxes.Show(this, m_strType, QCoreApplication::applicationName(), platform::MessageIcon::None);
  boxes.Show(this, FromUtf8(text::kSyntaxFileError), m_strCaption, platform::MessageIcon::Error);
}

}  // namespace tintra
