#include "controls/tooltip_text.h"

#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

namespace tintra {
namespace {

void AppendWrappedParagraph(const QString& paragraph, const QFont& font, int max_width,
                            QStringList& lines) {
  if (paragraph.isEmpty()) {
    lines.append(QString());
    return;
  }
  QTextLayout layout(paragraph, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(max_width);
    // The blank a line was broken at belongs to neither line.
    lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
}

}  // namespace

QStringList WrapTooltipLines(const QString& text, const QFont& font, int max_width) {
  QStringList lines;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    AppendWrappedParagraph(paragraph, font, max_width, lines);
  }
  return lines;
}

QString FormatTooltip(const QString& text, const QFont& font, int max_width) {
  QStringList escaped;
  for (const QString& line : WrapTooltipLines(text, font, max_width)) {
    escaped.append(line.toHtmlEscaped());
  }
  return QStringLiteral("<p style='white-space:pre'>") + escaped.join(QStringLiteral("<br>")) +
         QStringLiteral("</p>");
}

QString PlainTooltip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
         QStringLiteral("</p>");
}

}  // namespace tintra
