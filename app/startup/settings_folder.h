// Where the dialog keeps Tintra.ini when the desktop starts it: the desktop's configuration
// folder for programs, $XDG_CONFIG_HOME/tintra, or ~/.config/tintra where that is not set.
#pragma once

#include <QString>

namespace tintra {

// The folder for `xdg_config_home` and `home` (the variables' values; empty when unset). A
// relative XDG_CONFIG_HOME is ignored, as the base-directory rules say. A HOME that is not an
// absolute path names no home folder, so without XDG_CONFIG_HOME the folder is unknown: empty,
// never a folder under the current one or the root.
QString DesktopSettingsFolder(const QString& xdg_config_home, const QString& home);

// The folder for this process's environment, created with its parents when missing; empty when
// it is unknown, and the dialog then keeps no settings file. When it cannot be created the path
// is still returned: reading then finds no file, and writing at exit reports why it failed.
QString PrepareDesktopSettingsFolder();

}  // namespace tintra
