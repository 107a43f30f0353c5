// The Convert button: gathers the source text of the chosen mode, settles the type string and
// runs the colorizer it selects.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "app/edit_box/direct_text_edit.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "app/main_dialog/main_dialog_texts.h"
#include "app/text_edge.h"
#include "controls/hover_button.h"
#include "engine/language_registry.h"
#include "engine/messages.h"
#include "engine/source_type.h"
#include "platform/file_io.h"
#include "platform/qt/path_bytes.h"
#include "platform/source_text.h"
#include "platform/system_reason.h"

namespace tintra {

namespace {

using platform::MessageIcon;

}  // namespace

void CColorizerDlg::OnConvert() {
  // A conversion that runs out of memory (a huge source, or counts that ask for huge markup)
  // ends with a message instead of ending the program. The markup goes into the box and the
  // document only once it is complete, so the dialog stays as it was.
  try {
    if (IsFileMode()) {
      ConvertFile();
    } else {
      ConvertDirect();
    }
  } catch (const std::bad_alloc&) {
    Inform(FromUtf8(text::kOutOfMemory), MessageIcon::Error);
  } catch (const std::length_error&) {
    Inform(FromUtf8(text::kOutOfMemory), MessageIcon::Error);
  }
}

void CColorizerDlg::ConvertFile() {
  m_strSourcePath = m_editSource->text().trimmed();
  if (m_strSourcePath.isEmpty()) {
    Inform(FromUtf8(text::kNoSourceFile), MessageIcon::Information);
    return;
  }
  m_strType = FromUtf8(ExtensionOf(ToUtf8(m_strSourcePath)));
  // A typed path leaves the output empty; Convert names it as choosing the file would have,
  // rather than failing to create a file without a name.
  if (m_editOutput->text().trimmed().isEmpty()) {
    m_editOutput->setText(m_strSourcePath + QStringLiteral(".htm"));
  }

  // The file is read before its type is judged: a missing file reports the read error. Only a
  // regular file is read: a FIFO would hold the dialog until a writer came, and a device never
  // ends.
  std::string bytes;
  if (auto error =
          platform::ReadRegularFileAtMost(platform::PathBytes(m_strSourcePath), bytes, kMaxSourceBytes)) {
    // The box must hold the whole text, so the dialog keeps a limit the command line has not.
    if (error->errnum == EFBIG) {
      error->what = std::strerror(EFBIG) + std::string("; at most ") +
                    std::to_string(kMaxSourceBytes >> 20) + " MiB are converted";
    }
    Inform(FromUtf8(text::WithReason(text::ReadError(ToUtf8(m_strSourcePath)),
                                     platform::ChineseReason(*error))),
           MessageIcon::Error);
    return;
  }
  const std::optional<Language> language = LanguageOfFile(platform::PathBytes(m_strSourcePath), bytes);
  if (!language) {
    Inform(FromUtf8(text::UnsupportedType(ToUtf8(m_strType))), MessageIcon::Information);
    return;
  }
  // Read as the command line reads it: lone line ends as CR LF, the encoding judged or chosen.
  const platform::SourceText source = platform::PrepareSourceText(bytes, m_sourceEncoding);
  RunColorizer(*language, source.text, source.encoding, bytes);
}

void CColorizerDlg::ConvertDirect() {
  if (m_comboType->currentIndex() < 0) return;
  const QString name = m_comboType->currentData().toString();
  const std::optional<Language> language = LanguageNamed(ToUtf8(name));
  if (!language) {
    // Its syntax file went away since the list was filled.
    Inform(FromUtf8(text::UnsupportedType(ToUtf8(name))), MessageIcon::Information);
    return;
  }
  // One reading of the box serves the engine and the undo of the conversion.
  CDirectTextEdit::Reading paste = m_editDirectText->ReadForReplacing();
  m_strType = name;
  const std::string_view text = paste.code_page;
  RunColorizer(*language, text, TextEncoding::CodePage, paste.code_page, &paste);
}

void CColorizerDlg::RunColorizer(const Language& language, std::string_view text,
                                 TextEncoding encoding, std::string& memory,
                                 CDirectTextEdit::Reading* paste) {
  LoadSyntaxFile(language);
  ColorizeOptions options = OptionsFromControls();
  options.encoding = encoding;
  options.rules = &m_rules;
  std::string markup = Colorize(language.kind, text, m_settings, options, m_tables);
  std::string().swap(memory);
  // The document and the box both read the one markup; a copy for each would cost as much
  // memory again for a big source.
  DeliverResult(markup, options.dialect, encoding);
  ShowMarkupInTextBox(std::move(markup), encoding, paste);
  FollowConversion(options.dialect);
}

ColorizeOptions CColorizerDlg::OptionsFromControls() const {
  ColorizeOptions options;
  if (m_radioHtml->isChecked()) {
    options.dialect = MarkupDialect::HTML;
  } else if (m_radioUbb->isChecked()) {
    options.dialect = MarkupDialect::UBB;
  } else {
    options.dialect = std::nullopt;
  }
  options.show_line_numbers = m_btnLineNumbers->GetCheck() == 1;
  return options;
}

}  // namespace tintra
