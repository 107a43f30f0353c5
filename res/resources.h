// The application's icons and pointer shapes, reached by their resource numbers.
//
// The pictures are SVG drawings compiled into the program; each is rendered at its own size
// (no scaling by the caller), so a button that records an icon's size gets the image size.
#pragma once

#include <QCursor>
#include <QPixmap>
#include <QPoint>
#include <QSize>

namespace tintra::res {

// The icon image at its own size (16 x 16 for 130 and 131, 32 x 32 for the others); a null
// pixmap for an unknown number or a picture that cannot be rendered.
QPixmap IconResource(int id);

// The pointer shape with its hot spot; the arrow and *ok = false for an unknown number.
QCursor CursorResource(int id, bool* ok = nullptr);

// Numbers of the pictures, for the dialogs that name them.
inline constexpr int kAppIcon = 128;
inline constexpr int kLineNumbersOffIcon = 130;
inline constexpr int kLineNumbersOnIcon = 131;
inline constexpr int kAboutIcon = 132;
inline constexpr int kConvertIcon = 133;
inline constexpr int kBrowseIcon = 134;
inline constexpr int kViewResultIcon = 148;
inline constexpr int kSettingsHoverIcon = 150;
inline constexpr int kSettingsIdleIcon = 151;
inline constexpr int kHandCursor = 156;
inline constexpr int kOkIcon = 157;

}  // namespace tintra::res
