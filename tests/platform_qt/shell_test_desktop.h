// The desktop of the shell tests, made once before GIO first reads the XDG folders (GLib keeps
// what it read for the life of the process).
#pragma once

#include <QString>

namespace tintra::platform::testing {

// Recording programs: each writes its arguments, one a line, to ProgramLog(name).
inline constexpr const char* kBrowser = "web browser";
inline constexpr const char* kMailer = "mailer";
inline constexpr const char* kTextViewer = "text viewer";

// Sets XDG_DATA_HOME, XDG_DATA_DIRS, XDG_CONFIG_HOME and XDG_CONFIG_DIRS to folders under
// `root` that register the programs; the MIME database is a copy of the system's.
void MakeTestDesktop(const QString& root);

QString ProgramPath(const char* name);
QString ProgramLog(const char* name);

}  // namespace tintra::platform::testing
