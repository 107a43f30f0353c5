#include "platform/qt/shell.h"

// GLib's headers name a struct member "signals", which Qt defines as a keyword.
#undef signals
#include <glib.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/qt/gio_apps.h"
#include "platform/executable_dir.h"
#include "platform/qt/open_target.h"
#include "platform/qt/path_bytes.h"
#include "platform/qt/shell_codes.h"

namespace tintra::platform {

namespace {

// A local path's bytes made absolute and clean (no ".", ".." or doubled "/"), the way a URI
// names it; the bytes of a name that is not UTF-8 stay as they are.
std::string AbsolutePathBytes(const QString& path) {
  const QString absolute = path.startsWith(u'/')
                               ? path
                               : PathFromBytes(CurrentDirectory()) + u'/' + path;
  return PathBytes(QDir::cleanPath(absolute));
}

void OpenLocalFile(const QString& path, QObject* context, Shell::OpenDone done) {
  // The name's own bytes: Qt's file classes would read a name that is not UTF-8 as another.
  const std::string bytes = PathBytes(path);
  struct stat status;
  if (bytes.empty() || ::stat(bytes.c_str(), &status) != 0) {
    AnswerLater(context, std::move(done), kShellFileNotFound);
  } else if (::access(bytes.c_str(), R_OK) != 0) {
    AnswerLater(context, std::move(done), kShellAccessDenied);
  } else {
    const std::string absolute = AbsolutePathBytes(path);
    LaunchDefaultProgram(ContentTypeOfFile(absolute), FileUriOfBytes(absolute), context,
                         std::move(done));
  }
}

void OpenUrl(const QString& url, QObject* context, Shell::OpenDone done) {
  const QString scheme = QUrl(url).scheme().toLower();
  if (scheme.isEmpty()) {
    AnswerLater(context, std::move(done), kShellFileNotFound);
    return;
  }
  LaunchDefaultProgram(QStringLiteral("x-scheme-handler/") + scheme, url, context, std::move(done));
}

// A command line split as the desktop splits its Exec lines: blanks separate, double and single
// quotes group, a backslash escapes. Empty when it cannot be split.
QStringList SplitCommandLine(const QString& command_line) {
  const QByteArray bytes = command_line.toUtf8();
  int count = 0;
  char** argv = nullptr;
  if (!g_shell_parse_argv(bytes.constData(), &count, &argv, nullptr)) return {};
  QStringList arguments;
  for (int i = 0; i < count; ++i) arguments.append(QString::fromUtf8(argv[i]));
  g_strfreev(argv);
  return arguments;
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
      OpenUrl(trimmed, context, std::move(done));
    }
  }

  std::optional<QString> HtmlDocumentCommand() override {
    const std::optional<QString> exec = DefaultProgramCommandLine(QStringLiteral("text/html"));
    if (!exec) return std::nullopt;
    return WithDocumentPlaceholder(*exec);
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
