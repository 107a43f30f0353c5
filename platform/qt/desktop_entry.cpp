#include "platform/qt/desktop_entry.h"

#include <QFile>
#include <QList>
#include <QStringList>

#include "platform/qt/command_line.h"

namespace tintra::platform {

namespace {

// The escapes every string value may carry; unknown ones are kept for the Exec quoting rules,
// which see the value only after this step.
QString UnescapeValue(QStringView value) {
  QString out;
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] != u'\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const QChar next = value[++i];
    switch (next.unicode()) {
      case 's':
        out += u' ';
        break;
      case 'n':
        out += u'\n';
        break;
      case 't':
        out += u'\t';
        break;
      case 'r':
        out += u'\r';
        break;
      case '\\':
        out += u'\\';
        break;
      default:
        out += u'\\';
        out += next;
        break;
    }
  }
  return out;
}

struct ExecArgument {
  QString text;
  bool quoted = false;
};

QList<ExecArgument> SplitExec(const QString& exec) {
  QList<ExecArgument> arguments;
  ExecArgument current;
  bool in_argument = false;
  bool in_quotes = false;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (!in_quotes && (c == u' ' || c == u'\t')) {
      if (in_argument) arguments << current;
      current = {};
      in_argument = false;
      continue;
    }
    in_argument = true;
    if (c == u'"') {
      in_quotes = !in_quotes;
      current.quoted = true;
    } else if (in_quotes && c == u'\\' && i + 1 < exec.size()) {
      current.text += exec[++i];
    } else {
      current.text += c;
    }
  }
  if (in_argument) arguments << current;
  return arguments;
}

bool IsDocumentCode(QChar code) {
  return code == u'u' || code == u'U' || code == u'f' || code == u'F';
}

// Expands the field codes of one argument. Returns false when the argument consisted of
// field codes that expand to nothing, so that it disappears instead of leaving an empty "".
bool ExpandFieldCodes(QString& text, bool& placeholder_used, bool& holds_placeholder) {
  QString out;
  bool had_code = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'%' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const QChar code = text[++i];
    if (code == u'%') {
      out += u'%';
      continue;
    }
    had_code = true;
    if (IsDocumentCode(code) && !placeholder_used) {
      out += QStringLiteral("%1");
      placeholder_used = true;
      holds_placeholder = true;
    }
  }
  text = out;
  return !(had_code && out.isEmpty());
}

}  // namespace

std::optional<QString> DesktopEntryExec(const QString& entry_text) {
  bool in_main_group = false;
  for (QStringView line : QStringView(entry_text).split(u'\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[')) {
      in_main_group = line == u"[Desktop Entry]";
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (!in_main_group || equals < 0 || line.left(equals).trimmed() != u"Exec") continue;
    const QString value = UnescapeValue(line.mid(equals + 1).trimmed());
    if (value.trimmed().isEmpty()) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

QString ExecToCommandLine(const QString& exec) {
  QStringList parts;
  bool placeholder_used = false;
  for (ExecArgument argument : SplitExec(exec)) {
    bool holds_placeholder = false;
    if (!ExpandFieldCodes(argument.text, placeholder_used, holds_placeholder)) continue;
    if (!holds_placeholder) {
      parts << QuoteArgument(argument.text);
    } else if (argument.quoted || argument.text.contains(u' ')) {
      parts << u'"' + argument.text + u'"';
    } else {
      parts << argument.text;
    }
  }
  return parts.join(u' ');
}

std::optional<QString> DesktopEntryCommand(const QString& entry_text) {
  const std::optional<QString> exec = DesktopEntryExec(entry_text);
  if (!exec) return std::nullopt;
  const QString command = ExecToCommandLine(*exec);
  if (command.isEmpty()) return std::nullopt;
  return command;
}

std::optional<QString> ReadDesktopEntryCommand(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return DesktopEntryCommand(QString::fromUtf8(file.readAll()));
}

}  // namespace tintra::platform
