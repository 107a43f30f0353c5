#include "app/reader_view/rich_text.h"

namespace tintra {

namespace {

void AppendEscaped(QString& html, QStringView text) {
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'&':
        html += u"&amp;";
        break;
      case u'<':
        html += u"&lt;";
        break;
      case u'>':
        html += u"&gt;";
        break;
      case 0x00A0:
        // Blanks are kept by the block's white-space rule; a no-break space pasted into a
        // document would stay one there.
        html += u' ';
        break;
      default:
        html += c;
    }
  }
}

QString SpanStyle(const MarkupRun& run) {
  QString style;
  if (run.color.isValid()) style += QStringLiteral("color: ") + run.color.name() + u';';
  if (run.bold) style += QStringLiteral("font-weight: bold;");
  return style;
}

}  // namespace

QString RunsAsHtml(const std::vector<MarkupRun>& runs, RichTextFont font) {
  QString html;
  // "pre-wrap" keeps blanks and line ends and still wraps long lines; <pre> makes editors that
  // know no style sheets keep them too.
  html += font == RichTextFont::Monospace
              ? u"<pre style=\"font-family: monospace; white-space: pre-wrap; margin: 0;\">"
              : u"<div style=\"white-space: pre-wrap;\">";
  for (const MarkupRun& run : runs) {
    const QString style = SpanStyle(run);
    if (style.isEmpty()) {
      AppendEscaped(html, run.text);
      continue;
    }
    html += QStringLiteral("<span style=\"") + style + QStringLiteral("\">");
    AppendEscaped(html, run.text);
    html += u"</span>";
  }
  html += font == RichTextFont::Monospace ? u"</pre>" : u"</div>";
  return html;
}

QString CopiedMarkupAsHtml(QStringView markup, MarkupDialect dialect, qsizetype from,
                           qsizetype to) {
  // The clipboard carries the fragment as UTF-8; the declaration tells the pasting program so.
  return QStringLiteral("<meta charset=\"utf-8\">") +
         RunsAsHtml(ReadMarkup(markup, dialect, from, to), RichTextFont::Monospace);
}

}  // namespace tintra
