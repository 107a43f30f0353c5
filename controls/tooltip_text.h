// Tooltip texts broken into lines no wider than a limit, as the desktop's tooltips do.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace tintra {

// The lines `text` takes when wrapped at word boundaries (or anywhere, for a word wider than
// the limit) to `max_width` pixels in `font`. Line breaks in the text are kept.
QStringList WrapTooltipLines(const QString& text, const QFont& font, int max_width);

// The same lines as rich text for QWidget::setToolTip, so the tip is not wrapped again.
QString FormatTooltip(const QString& text, const QFont& font, int max_width);

// `text` for QWidget::setToolTip, shown exactly as written even where it looks like markup.
QString PlainTooltip(const QString& text);

}  // namespace tintra
