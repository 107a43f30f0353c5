// Which program the desktop opens a mime type with: the id of its desktop entry, and where that
// entry lies. Both follow the freedesktop lookup through XDG_CONFIG_HOME, XDG_CONFIG_DIRS,
// XDG_DATA_HOME and XDG_DATA_DIRS, so a test can point them at a folder of its own.
#pragma once

#include <QString>
#include <QStringList>

namespace tintra::platform {

// The desktop-entry id ("firefox-esr.desktop") registered as the default for `mime_type`, as
// xdg-mime answers it; when xdg-mime is missing or names no installed entry, the mimeapps.list
// and defaults.list files are read directly. Empty when nothing is registered.
QString DefaultDesktopEntry(const QString& mime_type);

// xdg-mime's answer alone; empty when xdg-mime is missing, fails, or knows no entry whose
// program is installed (it skips entries whose Exec program is not on PATH).
QString XdgMimeDefault(const QString& mime_type);

// The first installed entry that the mimeapps.list / defaults.list files name for `mime_type`,
// without asking xdg-mime.
QString DefaultDesktopEntryFromLists(const QString& mime_type);

// The file of an installed desktop entry, searched in the applications folders of the data
// directories (a "-" in the id may stand for a subfolder); empty when it is not installed.
QString LocateDesktopEntry(const QString& desktop_id);

// $XDG_DATA_HOME/applications, then $XDG_DATA_DIRS/*/applications, with the standard defaults.
QStringList ApplicationsFolders();

}  // namespace tintra::platform
