// The application's icons and cursors, reached by their resource numbers.
#pragma once

#include <QCursor>
#include <QPixmap>

namespace tintra::platform {

// The icon image at its own size (128 and the 32 x 32 ones, 130 and 131 at 16 x 16); a null
// pixmap for an unknown number.
QPixmap IconResource(int id);

// The cursor; std::nullopt-like null when unknown: check `ok`.
QCursor CursorResource(int id, bool* ok = nullptr);

}  // namespace tintra::platform
