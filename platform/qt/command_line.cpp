#include "platform/qt/command_line.h"

namespace tintra::platform {

namespace {

bool IsBlank(QChar c) {
  return c == u' ' || c == u'\t';
}

// Consumes a run of backslashes at `pos` and what they do to a following quote.
// Returns true when the run ended in an escaped (literal) quote, which has been consumed too.
bool TakeBackslashes(const QString& text, qsizetype& pos, QString& current) {
  qsizetype count = 0;
  while (pos < text.size() && text[pos] == u'\\') {
    ++count;
    ++pos;
  }
  if (pos >= text.size() || text[pos] != u'"') {
    current += QString(count, u'\\');
    return false;
  }
  current += QString(count / 2, u'\\');
  if (count % 2 == 0) return false;
  current += u'"';
  ++pos;
  return true;
}

}  // namespace

QStringList SplitCommandLine(const QString& command_line) {
  QStringList arguments;
  QString current;
  bool in_argument = false;
  bool quoted = false;
  qsizetype pos = 0;
  while (pos < command_line.size()) {
    const QChar c = command_line[pos];
    if (!quoted && IsBlank(c)) {
      if (in_argument) arguments << current;
      current.clear();
      in_argument = false;
      ++pos;
      continue;
    }
    in_argument = true;
    if (c == u'\\') {
      TakeBackslashes(command_line, pos, current);
    } else if (c == u'"') {
      // A doubled quote inside a group stands for one literal quote.
      if (quoted && pos + 1 < command_line.size() && command_line[pos + 1] == u'"') {
        current += u'"';
        pos += 2;
      } else {
        quoted = !quoted;
        ++pos;
      }
    } else {
      current += c;
      ++pos;
    }
  }
  if (in_argument) arguments << current;
  return arguments;
}

QString QuoteArgument(const QString& argument) {
  const bool needs_quotes = argument.isEmpty() || argument.contains(u' ') ||
                            argument.contains(u'\t') || argument.contains(u'"');
  if (!needs_quotes) return argument;
  QString quoted = QStringLiteral("\"");
  qsizetype backslashes = 0;
  for (const QChar c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote: double them there.
    quoted += QString(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted += QString(backslashes * 2, u'\\');
  quoted += u'"';
  return quoted;
}

}  // namespace tintra::platform
