#include "platform/qt/open_target.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QRegularExpression>
#include <QUrl>
#include <utility>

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

void AnswerLater(QObject* context, std::function<void(int)> done, int code) {
  if (context == nullptr) return;
  QMetaObject::invokeMethod(
      context, [done = std::move(done), code] { done(code); }, Qt::QueuedConnection);
}

}  // namespace tintra::platform
