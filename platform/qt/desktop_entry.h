// Reading the command of a freedesktop desktop entry (the files in .../applications/*.desktop),
// turned into a classic command line whose document placeholder is "%1".
//
//   Exec=firefox %u                  ->  firefox %1
//   Exec="/opt/My Browser/run" "%U"  ->  "/opt/My Browser/run" "%1"
//   Exec=viewer --icon %i %F %c      ->  viewer --icon %1
#pragma once

#include <QString>
#include <optional>

namespace tintra::platform {

// The Exec= value of the [Desktop Entry] group with the string escapes (\s \n \t \r \\) resolved;
// empty when the group or the key is missing or the value is blank.
std::optional<QString> DesktopEntryExec(const QString& entry_text);

// Splits an Exec value into its arguments (double quotes group, a backslash inside quotes escapes
// " ` $ \), replaces the first of %u %U %f %F with %1, drops the other field codes and the
// arguments that held nothing else, turns %% into %, and joins the arguments again with double
// quotes where they need them. The placeholder keeps its quotes when the entry quoted it.
QString ExecToCommandLine(const QString& exec);

// Both steps on the text of an entry.
std::optional<QString> DesktopEntryCommand(const QString& entry_text);

// The same for an entry file (UTF-8); empty when it cannot be read.
std::optional<QString> ReadDesktopEntryCommand(const QString& path);

}  // namespace tintra::platform
