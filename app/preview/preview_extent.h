// How much of a markup the preview shows. Qt's text engine works on the user-interface thread and
// lays out HTML markup as one paragraph (its "<br>" only break lines inside it): about a second
// for a megabyte. So the preview shows a bounded first part, cut after a line end where there is
// one, never inside a tag, an entity or a character.
#pragma once

#include <QStringView>

namespace tintra {

// A few thousand lines of code, a fifth of a second or so of Qt's rich-text engine.
inline constexpr qsizetype kLongestPreview = qsizetype{256} << 10;

// The length of the first part of `markup` that a preview of at most `limit` characters shows.
qsizetype PreviewedLength(QStringView markup, qsizetype limit = kLongestPreview);

}  // namespace tintra
