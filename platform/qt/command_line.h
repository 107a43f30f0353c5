// Command lines in the classic form: arguments separated by blanks, double quotes group blanks
// into one argument, and backslashes escape a quote only when they stand right before it.
#pragma once

#include <QString>
#include <QStringList>

namespace tintra::platform {

// Splits a command line into the program (first element) and its arguments.
//   2n backslashes before a quote  -> n backslashes, the quote opens or closes a group
//   2n+1 backslashes before a quote -> n backslashes and a literal quote
//   backslashes elsewhere are literal; "" inside a group is a literal quote.
QStringList SplitCommandLine(const QString& command_line);

// The inverse for one argument: quoted only when it needs to be (blanks, quotes, empty).
QString QuoteArgument(const QString& argument);

}  // namespace tintra::platform
