// Markup as rich text: the HTML that word processors, mail composers and Qt's own text engine
// show, built from what the markup's reader sees (markup_reader.h).
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

#include "app/reader_view/markup_reader.h"

namespace tintra {

enum class RichTextFont {
  Monospace,  // code as it is pasted into a document
  Default,    // the reader's own font, as a forum post shows
};

// Every run in a span of its colour (bold where the run is), lines and blanks kept.
QString RunsAsHtml(const std::vector<MarkupRun>& runs, RichTextFont font);

// The text/html form of copied markup[from, to): a fragment that shows the code coloured in a
// monospaced font.
QString CopiedMarkupAsHtml(QStringView markup, MarkupDialect dialect, qsizetype from, qsizetype to);

}  // namespace tintra
