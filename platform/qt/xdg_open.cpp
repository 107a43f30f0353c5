#include "platform/qt/xdg_open.h"

#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include "platform/qt/shell.h"
#include "platform/qt/shell_codes.h"

namespace tintra::platform {

namespace {

// "http:", "mailto:", "file:" and the like; one letter would be a drive, not a scheme.
bool HasUrlScheme(const QString& target) {
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return scheme.match(target).hasMatch();
}

}  // namespace

std::optional<QString> LocalPathOf(const QString& target) {
  if (target.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
    return QUrl(target).toLocalFile();
  if (HasUrlScheme(target) && !QFileInfo::exists(target)) return std::nullopt;
  return target;
}

int ShellCodeForXdgOpenExit(int exit_code) {
  switch (exit_code) {
    case 0:
      return kShellSuccess;
    case 2:
      return kShellFileNotFound;
    case 3:
      return kShellNoAssociation;
    case 4:
      return kShellIncompleteAssociation;
    case 5:
      return kShellAccessDenied;
    default:
      return kShellUnknownFailure;
  }
}

int RunXdgOpen(const QString& argument, int timeout_ms) {
  auto* process = new QProcess;
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  process->start(QStringLiteral("xdg-open"), {argument});
  if (!process->waitForStarted()) {
    delete process;
    return kShellNoAssociation;
  }
  if (!process->waitForFinished(timeout_ms)) {
    // Still running: the program is up. Let xdg-open finish on its own and free the object
    // then; it is deliberately not parented, so that quitting does not kill it.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return kShellSuccess;
  }
  const int code = process->exitStatus() == QProcess::NormalExit
                       ? ShellCodeForXdgOpenExit(process->exitCode())
                       : kShellUnknownFailure;
  delete process;
  return code;
}

}  // namespace tintra::platform
