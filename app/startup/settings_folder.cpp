#include "app/startup/settings_folder.h"

#include <QDir>
#include <QtGlobal>

namespace tintra {

QString DesktopSettingsFolder(const QString& xdg_config_home, const QString& home) {
  const QString base =
      QDir::isAbsolutePath(xdg_config_home) ? xdg_config_home : home + QStringLiteral("/.config");
  return QDir::cleanPath(base + QStringLiteral("/tintra"));
}

QString PrepareDesktopSettingsFolder() {
  const QString folder = DesktopSettingsFolder(qEnvironmentVariable("XDG_CONFIG_HOME"),
                                               qEnvironmentVariable("HOME", QDir::homePath()));
  QDir().mkpath(folder);
  return folder;
}

}  // namespace tintra
