// The short animations of the main window: growing from its centre when it first shows, and
// fading out when the user closes it with the window's close button.
#pragma once

#include <functional>

class QWidget;

namespace tintra {

// Reveals the window from a point at its centre to its full size over `ms` milliseconds. The
// window keeps its fixed size all the while; only the shown part grows.
void ExpandFromCentre(QWidget* window, int ms);

// Fades the window out over `ms` milliseconds, then calls `then` and restores the opacity, so a
// window shown again is not invisible.
void FadeOut(QWidget* window, int ms, std::function<void()> then);

}  // namespace tintra
