#include "platform/qt/shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/qt/command_line.h"
#include "platform/qt/desktop_entry.h"
#include "platform/qt/mime_default.h"
#include "platform/qt/shell_codes.h"
#include "platform/qt/xdg_open.h"

namespace tintra::platform {

namespace {

// xdg-open hands over to the program and returns at once on a desktop; a few seconds cover a
// slow start without leaving the dialog frozen when it stays in the foreground.
constexpr int kOpenTimeoutMs = 4000;

int OpenLocalFile(const QString& path) {
  const QFileInfo file(path);
  if (path.isEmpty() || !file.exists()) return kShellFileNotFound;
  if (!file.isReadable()) return kShellAccessDenied;
  // An absolute path, so that a name beginning with "-" is not taken for an option.
  return RunXdgOpen(file.absoluteFilePath(), kOpenTimeoutMs);
}

// The program file a command would start, or a shell code when there is none to start.
int ResolveProgram(const QString& program, QString& resolved) {
  if (program.contains(u'/')) {
    const QFileInfo file(program);
    if (!file.exists()) return kShellFileNotFound;
    if (file.isDir() || !file.isExecutable()) return kShellAccessDenied;
    resolved = file.absoluteFilePath();
    return kShellSuccess;
  }
  resolved = QStandardPaths::findExecutable(program);
  return resolved.isEmpty() ? kShellFileNotFound : kShellSuccess;
}

class DesktopShell final : public Shell {
 public:
  int Open(const QString& target) override {
    const QString trimmed = target.trimmed();
    if (const std::optional<QString> path = LocalPathOf(trimmed)) return OpenLocalFile(*path);
    return RunXdgOpen(trimmed, kOpenTimeoutMs);
  }

  std::optional<QString> HtmlDocumentCommand() override {
    const QString entry = LocateDesktopEntry(DefaultDesktopEntry(QStringLiteral("text/html")));
    if (entry.isEmpty()) return std::nullopt;
    return ReadDesktopEntryCommand(entry);
  }

  int Run(const QString& command_line) override {
    QStringList arguments = SplitCommandLine(command_line);
    if (arguments.isEmpty() || arguments.first().isEmpty()) return kShellFileNotFound;
    QString program;
    if (const int code = ResolveProgram(arguments.takeFirst(), program); code != kShellSuccess)
      return code;
    // Started but unable to run (not a binary the system can load, no interpreter).
    if (!QProcess::startDetached(program, arguments)) return kShellBadExecutable;
    return kShellSuccess;
  }
};

}  // namespace

Shell& Shell::Desktop() {
  static DesktopShell shell;
  return shell;
}

}  // namespace tintra::platform
