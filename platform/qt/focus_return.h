// Giving the keyboard focus back to a window once a modal box or dialog it opened has closed.
#pragma once

class QWidget;

namespace tintra::platform {

// Raises and activates the window of `owner` (nothing for none). A window manager usually does
// this itself; where none runs, X leaves the focus on the root window, and the owner's Alt
// mnemonics would arrive nowhere.
void GiveFocusBack(QWidget* owner);

}  // namespace tintra::platform
