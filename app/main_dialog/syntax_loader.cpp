// The word lists of a conversion, read afresh from the syntax file its type string names.
#include <QCoreApplication>
#include <QFile>

#include "app/main_dialog/colorizer_dialog.h"
#include "app/main_dialog/main_dialog_texts.h"
#include "app/text_edge.h"
#include "engine/language_registry.h"
#include "engine/language_syntax.h"
#include "engine/messages.h"
#include "engine/syntax_file.h"
#include "platform/qt/service.h"
#include "platform/system_reason.h"

namespace tintra {

void CColorizerDlg::LoadSyntaxFile(const Language& language) {
  auto& boxes = platform::Service<platform::MessageBoxes>::Get();
  // A later folder's file of this name that cannot be read leaves the language to an earlier
  // one's; the user is told why their file does not count.
  for (const RegistryProblem& problem : language.passed_over) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(problem.path));
    boxes.Show(this,
               FromUtf8(text::WithReason(
                   text::ReadError(ToUtf8(path)),
                   platform::ChineseReason(platform::IoError{problem.errnum, problem.error.what}))),
               m_strCaption, platform::MessageIcon::Error);
  }
  LanguageSyntax syntax = LoadLanguageSyntax(language, SyntaxFolders(), m_tables);
  const std::string& file = syntax.path;
  m_rules = std::move(syntax.rules);
  if (syntax.section_error) {
    // The language's rules cannot be known: the text converts as plain text, with no words.
    const QString path = QFile::decodeName(QByteArray::fromStdString(file));
    boxes.Show(this,
               path + QLatin1Char(':') + QString::number(syntax.section_error->line) +
                   QStringLiteral(": ") + FromUtf8(syntax.section_error->what) +
                   FromUtf8(text::kConvertedAsPlainText),
               m_strCaption, platform::MessageIcon::Error);
    return;
  }
  const SyntaxLoad loaded = syntax.loaded;
  const std::string& reason = syntax.reason;
  if (loaded == SyntaxLoad::Loaded) return;
  // The conversion goes on without word colours; the boxes tell which file had no words.
  if (loaded == SyntaxLoad::CannotRead) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(file));
    boxes.Show(this,
               FromUtf8(text::WithReason(
                   text::ReadError(ToUtf8(path)),
                   platform::ChineseReason(platform::IoError{syntax.reason_errnum, reason}))),
               m_strCaption, platform::MessageIcon::Error);
    return;
  }
  boxes.Show(this, m_strType, QCoreApplication::applicationName(), platform::MessageIcon::None);
  boxes.Show(this, FromUtf8(text::kSyntaxFileError), m_strCaption, platform::MessageIcon::Error);
}

}  // namespace tintra
