#include "app/preview/preview_extent.h"

#include <algorithm>

namespace tintra {

namespace {

constexpr QStringView kHtmlBreak = u"<br>";

// After the last line end that fits: CR LF, a lone CR, a lone LF or "<br>" (HTML with line
// numbers has no other). 0 when there is none.
qsizetype AfterLastLineEnd(QStringView markup, qsizetype limit) {
  qsizetype raw = 0;
  for (qsizetype i = limit - 1; i >= 0; --i) {
    const bool lone_cr = markup[i] == u'\r' && markup[i + 1] != u'\n';
    if (markup[i] == u'\n' || lone_cr) {
      raw = i + 1;
      break;
    }
  }
  const qsizetype tag = markup.first(limit).lastIndexOf(kHtmlBreak);
  return std::max(raw, tag < 0 ? qsizetype{0} : tag + kHtmlBreak.size());
}

// Before a tag or entity that the cut would split.
qsizetype BeforeOpenMark(QStringView window) {
  qsizetype cut = window.size();
  for (const auto& [open, close] : {std::pair{u'<', u'>'}, {u'[', u']'}, {u'&', u';'}}) {
    const qsizetype opened = window.first(cut).lastIndexOf(QChar(open));
    if (opened >= 0 && window.first(cut).lastIndexOf(QChar(close)) < opened) cut = opened;
  }
  return cut;
}

}  // namespace

qsizetype PreviewedLength(QStringView markup, qsizetype limit) {
  if (markup.size() <= limit) return markup.size();
  if (const qsizetype cut = AfterLastLineEnd(markup, limit)) return cut;
  // One line longer than the preview: cut it where no mark and no character is split.
  qsizetype cut = BeforeOpenMark(markup.first(limit));
  if (cut > 0 &&
      (markup[cut].isLowSurrogate() || (markup[cut - 1] == u'\r' && markup[cut] == u'\n')))
    --cut;
  return cut;
}

}  // namespace tintra
