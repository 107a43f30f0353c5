// How much of a markup the preview shows. Qt's text engine takes about a second for every few
// megabytes of markup, on the user-interface thread, so the preview shows a bounded first part:
// cut after a line end where there is one, never inside a tag, an entity or a character.
#pragma once

#include <QStringView>

namespace tintra {

// About a fifth of a second of Qt's rich-text engine on a desktop of today.
inline constexpr qsizetype kLongestPreview = qsizetype{1} << 20;

// The length of the first part of `markup` that a preview of at most `limit` characters shows.
qsizetype PreviewedLength(QStringView markup, qsizetype limit = kLongestPreview);

}  // namespace tintra
