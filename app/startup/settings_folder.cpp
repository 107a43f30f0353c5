#include "app/startup/settings_folder.h"

#include <QDir>
#include <QtGlobal>

namespace tintra {

QString DesktopSettingsFolder(const QString& xdg_config_home, const QString& home) {
  QString base;
  if (QDir::isAbsolutePath(xdg_config_home)) {
    base = xdg_config_home;
  } else if (QDir::isAbsolutePath(home)) {
    base = home + QStringLiteral("/.config");
  } else {
    return {};
  }
  return QDir::cleanPath(base + QStringLiteral("/tintra"));
}

QString PrepareDesktopSettingsFolder() {
  // Not QDir::homePath(): without HOME it gives the root, which is no one's home.
  const QString folder =
      DesktopSettingsFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME"));
  if (!folder.isEmpty()) QDir().mkpath(folder);
  return folder;
}

}  // namespace tintra
