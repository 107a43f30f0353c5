// Choosing Qt's window-system plugin before the application object exists. Asked for Wayland
// on a system without Qt's Wayland plugin, Qt would end the program with a message in English
// about plugins; instead the dialog starts on X11 (XWayland) where a display is there, and
// otherwise says in one line what to install.
#pragma once

#include <QString>
#include <QStringList>

namespace tintra::platform {

enum class PlatformChoice {
  // Qt's own choice stands: no Wayland asked for, a list Qt falls back through, or the plugin
  // is installed.
  kKeep,
  // Start on X11 instead.
  kUseX11,
  // Neither Wayland nor X11 can be had: say what to install and stop.
  kRefuse,
};

// `requested` is QT_QPA_PLATFORM as set (empty when unset); `display_set` whether DISPLAY names
// an X display; `wayland_plugin_installed` whether a Wayland platform plugin can be loaded.
PlatformChoice ChoosePlatform(const QString& requested, bool display_set,
                              bool wayland_plugin_installed);

// Whether one of `plugin_folders` holds a "platforms" folder with a Wayland plugin in it.
bool WaylandPluginIn(const QStringList& plugin_folders);

// The folders Qt loads plugins from: QT_PLUGIN_PATH, then Qt's own plugin folder.
QStringList QtPluginFolders();

// The line said when the dialog cannot start for want of Qt's Wayland plugin.
QString MissingWaylandPluginMessage();

// Looks at this process's environment and acts on the choice: sets QT_QPA_PLATFORM to xcb, or
// writes the message to standard error and returns false, when the program must not go on.
bool PrepareWindowSystem();

}  // namespace tintra::platform
