#include "platform/qt/xdg_open.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <utility>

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

void AnswerLater(QObject* context, std::function<void(int)> done, int code) {
  if (context == nullptr) return;
  QMetaObject::invokeMethod(
      context, [done = std::move(done), code] { done(code); }, Qt::QueuedConnection);
}

namespace {

// The one answer of a started xdg-open: whichever comes first of its exit and the timeout.
class PendingAnswer {
 public:
  PendingAnswer(QObject* context, std::function<void(int)> done)
      : context_(context), done_(std::move(done)) {}

  void Give(int code) {
    if (!done_) return;
    AnswerLater(context_.data(), std::exchange(done_, nullptr), code);
  }

 private:
  QPointer<QObject> context_;
  std::function<void(int)> done_;
};

}  // namespace

void StartXdgOpen(const QString& argument, int timeout_ms, QObject* context,
                  std::function<void(int)> done) {
  // Deliberately not parented, so that quitting does not kill the program it starts; it frees
  // itself once xdg-open has ended.
  auto* process = new QProcess;
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  auto answer = std::make_shared<PendingAnswer>(context, std::move(done));

  auto* patience = new QTimer(process);
  patience->setSingleShot(true);
  // Still running: the program is up.
  QObject::connect(patience, &QTimer::timeout, process, [answer] { answer->Give(kShellSuccess); });
  QObject::connect(process, &QProcess::finished, process,
                   [process, answer](int exit_code, QProcess::ExitStatus status) {
                     answer->Give(status == QProcess::NormalExit
                                      ? ShellCodeForXdgOpenExit(exit_code)
                                      : kShellUnknownFailure);
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, answer](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;
                     // No xdg-open: nothing on this desktop can open it.
                     answer->Give(kShellNoAssociation);
                     process->deleteLater();
                   });
  process->start(QStringLiteral("xdg-open"), {argument});
  patience->start(timeout_ms);
}

}  // namespace tintra::platform
