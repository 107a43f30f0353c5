#include "platform/qt/platform_plugin.h"

#include <QDir>
#include <QLibraryInfo>
#include <QtGlobal>
#include <cstdio>

namespace tintra::platform {

namespace {

// Every name in a list such as "wayland;xcb" is a Wayland one ("wayland", "wayland-egl").
bool AsksOnlyForWayland(const QString& requested) {
  const QStringList names = requested.split(u';', Qt::SkipEmptyParts);
  if (names.isEmpty()) return false;
  for (const QString& name : names) {
    if (!name.trimmed().startsWith(QStringLiteral("wayland"))) return false;
  }
  return true;
}

}  // namespace

PlatformChoice ChoosePlatform(const QString& requested, bool display_set,
                              bool wayland_plugin_installed) {
  if (wayland_plugin_installed || !AsksOnlyForWayland(requested)) return PlatformChoice::kKeep;
  return display_set ? PlatformChoice::kUseX11 : PlatformChoice::kRefuse;
}

bool WaylandPluginIn(const QStringList& plugin_folders) {
  for (const QString& folder : plugin_folders) {
    const QDir platforms(folder + QStringLiteral("/platforms"));
    if (!platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty())
      return true;
  }
  return false;
}

QStringList QtPluginFolders() {
  QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
  folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
  return folders;
}

QString MissingWaylandPluginMessage() {
  return QStringLiteral(
      "tintra：缺少 Qt 的 Wayland 支持，请安装 qt6-wayland 软件包（sudo apt install "
      "qt6-wayland），或在 X11 下启动。");
}

bool PrepareWindowSystem() {
  const PlatformChoice choice =
      ChoosePlatform(qEnvironmentVariable("QT_QPA_PLATFORM"),
                     !qEnvironmentVariableIsEmpty("DISPLAY"), WaylandPluginIn(QtPluginFolders()));
  switch (choice) {
    case PlatformChoice::kKeep:
      return true;
    case PlatformChoice::kUseX11:
      qputenv("QT_QPA_PLATFORM", "xcb");
      return true;
    case PlatformChoice::kRefuse:
      std::fprintf(stderr, "%s\n", MissingWaylandPluginMessage().toUtf8().constData());
      return false;
  }
  return true;
}

}  // namespace tintra::platform
