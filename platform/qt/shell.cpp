#include "platform/qt/shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <utility>

#include "platform/qt/command_line.h"
#include "platform/qt/desktop_entry.h"
#include "platform/qt/mime_default.h"
#include "platform/qt/shell_codes.h"
#include "platform/qt/xdg_open.h"

namespace tintra::platform {

namespace {

// xdg-open hands over to the program and returns at once on a desktop; when it stays in the
// foreground (no desktop session), a few seconds without an answer count as a started program.
constexpr int kOpenTimeoutMs = 4000;

void OpenLocalFile(const QString& path, QObject* context, Shell::OpenDone done) {
  const QFileInfo file(path);
  if (path.isEmpty() || !file.exists()) {
    AnswerLater(context, std::move(done), kShellFileNotFound);
  } else if (!file.isReadable()) {
    AnswerLater(context, std::move(done), kShellAccessDenied);
  } else {
    // An absolute path, so that a name beginning with "-" is not taken for an option.
    StartXdgOpen(file.absoluteFilePath(), kOpenTimeoutMs, context, std::move(done));
  }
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
  void Open(const QString& target, QObject* context, OpenDone done) override {
    const QString trimmed = target.trimmed();
    if (const std::optional<QString> path = LocalPathOf(trimmed)) {
      OpenLocalFile(*path, context, std::move(done));
    } else {
      StartXdgOpen(trimmed, kOpenTimeoutMs, context, std::move(done));
    }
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
