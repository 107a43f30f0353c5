// The languages as the dialog offers them: the type list, the file dialog's filters, and the
// language of a file or of a list entry.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "app/main_dialog/colorizer_dialog.h"
#include "app/main_dialog/main_dialog_texts.h"
#include "app/text_edge.h"
#include "platform/script_language.h"
#include "platform/user_syntax_folder.h"

namespace tintra {
namespace {

bool IsBuiltIn(const Language& language) {
  return language.kind != SourceKind::Rules;
}

// The built-in rows keep their order; the rest follow by label, ignoring case, then by name.
std::vector<Language> InListOrder(std::vector<Language> languages) {
  const std::vector<std::string> built_in = LanguageRegistry::BuiltIn().Names();
  auto rank = [&built_in](const Language& language) {
    const auto found = std::find(built_in.begin(), built_in.end(), language.name);
    return IsBuiltIn(language) ? found - built_in.begin() : std::ssize(built_in);
  };
  std::sort(languages.begin(), languages.end(), [&rank](const Language& a, const Language& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    const int by_label = QString::fromStdString(a.label).compare(QString::fromStdString(b.label),
                                                                 Qt::CaseInsensitive);
    return by_label != 0 ? by_label < 0 : a.name < b.name;
  });
  return languages;
}

// The presses by which a closed list box opens its list.
bool OpensTheList(const QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const auto* press = static_cast<const QKeyEvent*>(event);
  switch (press->key()) {
    case Qt::Key_F4:
    case Qt::Key_Space:
    case Qt::Key_Select:
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      return press->modifiers().testFlag(Qt::AltModifier);
    default:
      return false;
  }
}

QString Patterns(const Language& language) {
  QStringList patterns;
  for (const std::string& extension : language.extensions) {
    patterns.append(QStringLiteral("*.") + FromUtf8(extension));
  }
  for (const std::string& name : language.file_names) patterns.append(FromUtf8(name));
  return patterns.join(QLatin1Char(' '));
}

}  // namespace

void CColorizerDlg::SetSyntaxFolder(const QString& folder) {
  m_strSyntaxFolder = folder;
  FillTypeList();
}

std::vector<std::string> CColorizerDlg::SyntaxFolders() const {
  return platform::SyntaxFoldersAfter(QFile::encodeName(m_strSyntaxFolder).toStdString());
}

void CColorizerDlg::FillTypeList() {
  const QString chosen = m_comboType->currentData().toString();
  m_comboType->clear();
  for (const Language& language :
       InListOrder(LanguageRegistry::Read(SyntaxFolders()).Languages())) {
    m_comboType->addItem(FromUtf8(language.label), FromUtf8(language.name));
  }
  const int again = m_comboType->findData(chosen);
  m_comboType->setCurrentIndex(again >= 0 ? again : 0);
  // The closed box keeps its place and width in the dialog; the open list is as wide as its
  // longest label, so "Shell (sh, Bash)" is read whole where the box shows "Shell (s".
  QAbstractItemView* list = m_comboType->view();
  list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                        list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  ShowCutTypeLabel();
}

void CColorizerDlg::RefillTypeListAsItOpens(QObject* watched, const QEvent* event) {
  if (watched != m_comboType || m_comboType->view()->isVisible()) return;
  if (OpensTheList(event)) FillTypeList();
}

void CColorizerDlg::ShowCutTypeLabel() {
  QStyleOptionComboBox option;
  option.initFrom(m_comboType);
  const QRect field = m_comboType->style()->subControlRect(
      QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_comboType);
  const QString label = m_comboType->currentText();
  const bool cut = m_comboType->fontMetrics().horizontalAdvance(label) > field.width();
  m_comboType->setToolTip(cut ? label : QString());
}

QStringList CColorizerDlg::SourceFilters() const {
  QStringList filters;
  const std::vector<Language> languages =
      InListOrder(LanguageRegistry::Read(SyntaxFolders()).Languages());
  // The built-in languages keep their filters' words; C and C++ share one.
  filters.append(FromUtf8(text::kAsmFilter));
  filters.append(FromUtf8(text::kCppFilter));
  for (const Language& language : languages) {
    // A language that takes no file name (MATLAB, whose .m is Objective-C's) has no filter: an
    // empty pattern list would show every file, and the file chosen would not be read as it.
    const QString patterns = Patterns(language);
    if (IsBuiltIn(language) || patterns.isEmpty()) continue;
    filters.append(FromUtf8(language.label) + QStringLiteral(" Files (") + patterns +
                   QLatin1Char(')'));
  }
  filters.append(FromUtf8(text::kAllFilter));
  return filters;
}

std::optional<Language> CColorizerDlg::LanguageOfFile(const std::string& path,
                                                      std::string_view bytes) const {
  if (const Language* built_in = LanguageRegistry::BuiltIn().ForPath(path)) return *built_in;
  const LanguageRegistry registry = LanguageRegistry::Read(SyntaxFolders());
  if (const Language* language = registry.ForPath(path)) return *language;
  if (const Language* language = platform::LanguageOfScript(registry, bytes)) return *language;
  return std::nullopt;
}

std::optional<Language> CColorizerDlg::LanguageNamed(const std::string& name) const {
  auto named = [&name](const LanguageRegistry& registry) -> std::optional<Language> {
    for (const Language& language : registry.Languages()) {
      if (language.name == name) return language;
    }
    return std::nullopt;
  };
  if (auto built_in = named(LanguageRegistry::BuiltIn())) return built_in;
  return named(LanguageRegistry::Read(SyntaxFolders()));
}

}  // namespace tintra
