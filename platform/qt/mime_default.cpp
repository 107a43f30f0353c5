#include "platform/qt/mime_default.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tintra::platform {

namespace {

// xdg-mime is a shell script that answers at once; anything slower is treated as no answer.
constexpr int kXdgMimeTimeoutMs = 5000;

QStringList PathList(const char* variable, const QString& fallback) {
  const QString value = qEnvironmentVariable(variable);
  return (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts);
}

QString DirFromEnv(const char* variable, const QString& fallback_below_home) {
  const QString value = qEnvironmentVariable(variable);
  return value.isEmpty() ? QDir::homePath() + fallback_below_home : value;
}

QStringList ConfigDirs() {
  return QStringList{DirFromEnv("XDG_CONFIG_HOME", QStringLiteral("/.config"))} +
         PathList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
}

// Desktop-specific lists ("gnome-mimeapps.list") come before the common one in every folder.
QStringList MimeAppsListNames() {
  QStringList names;
  for (const QString& desktop : PathList("XDG_CURRENT_DESKTOP", QString()))
    names << desktop.toLower() + QStringLiteral("-mimeapps.list");
  names << QStringLiteral("mimeapps.list");
  return names;
}

QStringList ListFiles() {
  QStringList folders = ConfigDirs() + ApplicationsFolders();
  QStringList files;
  for (const QString& folder : folders)
    for (const QString& name : MimeAppsListNames()) files << folder + u'/' + name;
  for (const QString& folder : ApplicationsFolders())
    files << folder + QStringLiteral("/defaults.list");
  return files;
}

// The ids listed for `mime_type` in the default-applications group of one list file.
QStringList IdsInList(const QString& path, const QString& mime_type) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(file.readAll());
  bool in_defaults = false;
  for (QStringView line : QStringView(text).split(u'\n')) {
    line = line.trimmed();
    if (line.startsWith(u'[')) {
      in_defaults = line == u"[Default Applications]";
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (!in_defaults || equals < 0 || line.left(equals).trimmed() != mime_type) continue;
    return line.mid(equals + 1).toString().split(u';', Qt::SkipEmptyParts);
  }
  return {};
}

}  // namespace

QStringList ApplicationsFolders() {
  QStringList folders{DirFromEnv("XDG_DATA_HOME", QStringLiteral("/.local/share"))};
  folders += PathList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
  for (QString& folder : folders)
    folder = QDir::cleanPath(folder) + QStringLiteral("/applications");
  for (const QString& folder :
       QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
    folders << QDir::cleanPath(folder);
  folders.removeDuplicates();
  return folders;
}

QString LocateDesktopEntry(const QString& desktop_id) {
  if (desktop_id.isEmpty() || desktop_id.contains(u'/')) return {};
  // "kde4-konqueror.desktop" may lie in kde4/konqueror.desktop: try each "-" as a folder.
  QStringList candidates{desktop_id};
  for (qsizetype dash = desktop_id.indexOf(u'-'); dash > 0;
       dash = desktop_id.indexOf(u'-', dash + 1)) {
    QString nested = desktop_id;
    nested[dash] = u'/';
    candidates << nested;
  }
  for (const QString& folder : ApplicationsFolders())
    for (const QString& candidate : candidates) {
      const QFileInfo file(folder + u'/' + candidate);
      if (file.isFile()) return file.absoluteFilePath();
    }
  return {};
}

QString DefaultDesktopEntryFromLists(const QString& mime_type) {
  for (const QString& list : ListFiles())
    for (const QString& id : IdsInList(list, mime_type))
      if (!LocateDesktopEntry(id.trimmed()).isEmpty()) return id.trimmed();
  return {};
}

QString XdgMimeDefault(const QString& mime_type) {
  QProcess process;
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), mime_type});
  if (!process.waitForFinished(kXdgMimeTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
  const QString answer = QString::fromUtf8(process.readAllStandardOutput());
  return answer.section(u'\n', 0, 0).trimmed();
}

QString DefaultDesktopEntry(const QString& mime_type) {
  const QString answer = XdgMimeDefault(mime_type);
  if (!answer.isEmpty() && !LocateDesktopEntry(answer).isEmpty()) return answer;
  return DefaultDesktopEntryFromLists(mime_type);
}

}  // namespace tintra::platform
