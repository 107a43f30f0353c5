#include "app/startup/settings_folder.h"

#include <QDir>
#include <QtGlobal>

#include <string>

#include "platform/user_base_folder.h"

namespace tintra {

QString DesktopSettingsFolder(const QString& xdg_config_home, const QString& home) {
  const std::string base = platform::UserBaseFolder(xdg_config_home.toStdString().c_str(),
                                                    home.toStdString().c_str(), ".config");
  if (base.empty()) return {};
  return QDir::cleanPath(QString::fromStdString(base) + QStringLiteral("/tintra"));
}

QString PrepareDesktopSettingsFolder() {
  // Not QDir::homePath(): without HOME it gives the root, which is no one's home.
  const QString folder =
      DesktopSettingsFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME"));
  if (!folder.isEmpty()) QDir().mkpath(folder);
  return folder;
}

}  // namespace tintra
