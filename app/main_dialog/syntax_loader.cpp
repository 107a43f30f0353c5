// The word lists of a conversion, read afresh from the syntax file its type string names.
#include <QCoreApplication>
#include <QFile>

#include "app/main_dialog/colorizer_dialog.h"
#include "app/text_edge.h"
#include "engine/language_registry.h"
#include "engine/messages.h"
#include "engine/syntax_file.h"
#include "platform/qt/service.h"

namespace tintra {

void CColorizerDlg::LoadSyntaxFile(const Language& language) {
  const std::string file = SyntaxFileIn(SyntaxFolders(), language.name);
  const bool described = language.kind == SourceKind::Rules;
  ParsedLanguageSection section;
  std::string reason;
  const SyntaxLoad loaded =
      tintra::LoadSyntaxFile(file, m_tables, described ? &section : nullptr, &reason);
  m_rules = LanguageRules{};
  auto& boxes = platform::Service<platform::MessageBoxes>::Get();
  if (section.error) {
    // The language's rules cannot be known: the text converts as plain text, with no words.
    const QString path = QFile::decodeName(QByteArray::fromStdString(file));
    boxes.Show(this,
               path + QLatin1Char(':') + QString::number(section.error->line) +
                   QStringLiteral(": ") + FromUtf8(section.error->what),
               m_strCaption, platform::MessageIcon::Error);
    return;
  }
  if (section.present) m_rules = std::move(section.section.rules);
  if (loaded == SyntaxLoad::Loaded) return;
  // The conversion goes on without word colours; the boxes tell which file had no words.
  if (loaded == SyntaxLoad::CannotRead) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(file));
    boxes.Show(this, FromUtf8(text::WithReason(text::ReadError(ToUtf8(path)), reason)),
               m_strCaption, platform::MessageIcon::Error);
    return;
  }
  boxes.Show(this, m_strType, QCoreApplication::applicationName(), platform::MessageIcon::None);
  boxes.Show(this, FromUtf8(text::kSyntaxFileError), m_strCaption, platform::MessageIcon::Error);
}

}  // namespace tintra
