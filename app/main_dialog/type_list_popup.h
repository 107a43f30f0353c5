// The open type list where the program cannot know where its window stands.
//
// A Wayland compositor places windows itself and tells a program nothing of where they are, so
// Qt lays a list out as if the dialog stood at the screen's top left. The usual open list of
// the style, as long as the screen is high, then runs past the lower edge of the screen where a
// compositor does not move popups back into view (weston does not): the entries far down, which
// typing a name's first letters picks, are out of sight and cannot be scrolled to.
#pragma once

#include <QString>

class QComboBox;

namespace tintra {

// Whether the window system named by Qt's platform name places windows on its own.
bool PlacesWindowsItself(const QString& platform_name);

// Makes `combo`'s list drop below it and end above the lower edge of its window, with as many
// rows as fit there and a scroll bar for the rest; the window, which the user sees whole, is
// the one height known to be on the screen.
void KeepListWithinWindow(QComboBox* combo);

}  // namespace tintra
