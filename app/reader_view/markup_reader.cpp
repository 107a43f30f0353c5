#include "app/reader_view/markup_reader.h"

#include <QChar>
#include <algorithm>
#include <optional>

namespace tintra {

namespace {

// Our tags are at most "<font color=#RRGGBB>"; a bracket without its closing one this near is
// text, as it is to a forum.
constexpr qsizetype kLongestTag = 64;
constexpr qsizetype kLongestEntity = 10;

// Collects the text the reader sees in runs of one style; only text that starts inside the
// range is kept, while tags anywhere change the style.
class RunCollector {
 public:
  RunCollector(qsizetype from, qsizetype to) : from_(from), to_(to) {}

  bool Shows(qsizetype position) const { return position >= from_ && position < to_; }

  // The part of markup[begin, end) that lies inside the range.
  void AppendShown(QStringView markup, qsizetype begin, qsizetype end) {
    const qsizetype first = std::max(begin, from_);
    const qsizetype last = std::min(end, to_);
    if (last > first) Append(markup.sliced(first, last - first));
  }

  void Append(QStringView text) {
    const QColor color = colors_.empty() ? QColor() : colors_.back();
    const bool bold = bold_depth_ > 0;
    if (runs_.empty() || runs_.back().color != color || runs_.back().bold != bold) {
      runs_.push_back({QString(), color, bold});
    }
    runs_.back().text.append(text);
  }

  // A colour that is not valid keeps the colour around it, so that its closing tag still
  // closes the right run.
  void OpenColor(const QColor& color) {
    colors_.push_back(color.isValid() || colors_.empty() ? color : colors_.back());
  }
  bool CloseColor() {
    if (colors_.empty()) return false;
    colors_.pop_back();
    return true;
  }
  void OpenBold() { ++bold_depth_; }
  bool CloseBold() {
    if (bold_depth_ == 0) return false;
    --bold_depth_;
    return true;
  }

  std::vector<MarkupRun> Take() { return std::move(runs_); }

 private:
  qsizetype from_;
  qsizetype to_;
  std::vector<QColor> colors_;
  int bold_depth_ = 0;
  std::vector<MarkupRun> runs_;
};

// The text between the brackets when markup[at] opens a tag: up to the first closing bracket,
// with no opening one or line end before it.
std::optional<QStringView> TagAt(QStringView markup, qsizetype at, QChar open, QChar close) {
  const qsizetype end = std::min(markup.size(), at + kLongestTag);
  for (qsizetype i = at + 1; i < end; ++i) {
    const QChar c = markup[i];
    if (c == close) return markup.sliced(at + 1, i - at - 1);
    if (c == open || c == u'\r' || c == u'\n') return std::nullopt;
  }
  return std::nullopt;
}

// The length of the line end at markup[at] (CR LF, a lone CR or a lone LF), or 0.
qsizetype LineEndAt(QStringView markup, qsizetype at) {
  if (markup[at] == u'\n') return 1;
  if (markup[at] != u'\r') return 0;
  return at + 1 < markup.size() && markup[at + 1] == u'\n' ? 2 : 1;
}

QColor ColorOf(QStringView text) {
  if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
      text.back() == text.front()) {
    text = text.sliced(1, text.size() - 2);
  }
  return QColor::fromString(text.trimmed());
}

// --- UBB, as a forum reads it.

bool ApplyUbbTag(QStringView tag, RunCollector& runs) {
  constexpr QStringView kColor = u"color=";
  if (tag.compare(u"b", Qt::CaseInsensitive) == 0) {
    runs.OpenBold();
    return true;
  }
  if (tag.compare(u"/b", Qt::CaseInsensitive) == 0) return runs.CloseBold();
  if (tag.compare(u"/color", Qt::CaseInsensitive) == 0) return runs.CloseColor();
  if (tag.startsWith(kColor, Qt::CaseInsensitive)) {
    const QColor color = ColorOf(tag.sliced(kColor.size()));
    if (!color.isValid()) return false;
    runs.OpenColor(color);
    return true;
  }
  return false;
}

void ReadUbb(QStringView markup, RunCollector& runs) {
  const auto special = [](QChar c) { return c == u'[' || c == u'\r' || c == u'\n'; };
  qsizetype at = 0;
  while (at < markup.size()) {
    const qsizetype stretch_end =
        std::find_if(markup.begin() + at, markup.end(), special) - markup.begin();
    runs.AppendShown(markup, at, stretch_end);
    at = stretch_end;
    if (at == markup.size()) break;
    if (const qsizetype line_end = LineEndAt(markup, at)) {
      if (runs.Shows(at)) runs.Append(u"\n");
      at += line_end;
      continue;
    }
    const std::optional<QStringView> tag = TagAt(markup, at, u'[', u']');
    if (tag && ApplyUbbTag(*tag, runs)) {
      at += tag->size() + 2;
      continue;
    }
    runs.AppendShown(markup, at, at + 1);
    ++at;
  }
}

// --- HTML, as a browser reads it.

bool IsHtmlSpace(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

std::optional<QChar> EntityCharacter(QStringView name) {
  struct Named {
    QStringView name;
    char16_t character;
  };
  static constexpr Named kNamed[] = {{u"lt", u'<'},   {u"gt", u'>'},    {u"amp", u'&'},
                                     {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", 0x00A0}};
  for (const Named& named : kNamed) {
    if (name == named.name) return QChar(named.character);
  }
  if (name.size() < 2 || name.front() != u'#') return std::nullopt;
  bool ok = false;
  const bool hex = name[1] == u'x' || name[1] == u'X';
  const uint code = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
  // Characters outside the first plane would need a pair; our markup writes none.
  if (!ok || code == 0 || code > 0xFFFF || QChar::isSurrogate(code)) return std::nullopt;
  return QChar(static_cast<char16_t>(code));
}

class HtmlReader {
 public:
  HtmlReader(QStringView markup, RunCollector& runs) : markup_(markup), runs_(runs) {}

  void Read() {
    const auto special = [](QChar c) { return c == u'<' || c == u'&' || IsHtmlSpace(c); };
    qsizetype at = 0;
    while (at < markup_.size()) {
      const qsizetype stretch_end =
          std::find_if(markup_.begin() + at, markup_.end(), special) - markup_.begin();
      if (stretch_end > at) ShowText(at, stretch_end);
      at = stretch_end;
      if (at == markup_.size()) break;
      const QChar c = markup_[at];
      if (IsHtmlSpace(c)) {
        // White space collapses into one blank, and none at the start of a line.
        if (runs_.Shows(at) && !at_line_start_) pending_blank_ = true;
        ++at;
      } else if (c == u'<') {
        at = ReadTag(at);
      } else {
        at = ReadEntity(at);
      }
    }
  }

 private:
  void ShowText(qsizetype begin, qsizetype end) {
    if (pending_blank_ && runs_.Shows(begin)) runs_.Append(u" ");
    pending_blank_ = false;
    at_line_start_ = false;
    runs_.AppendShown(markup_, begin, end);
  }

  void ShowCharacter(qsizetype at, QChar character) {
    if (!runs_.Shows(at)) {
      at_line_start_ = false;
      return;
    }
    if (pending_blank_) runs_.Append(u" ");
    pending_blank_ = false;
    at_line_start_ = false;
    runs_.Append(QStringView(&character, 1));
  }

  qsizetype ReadTag(qsizetype at) {
    const bool opens_tag =
        at + 1 < markup_.size() && (markup_[at + 1].isLetter() || markup_[at + 1] == u'/');
    const std::optional<QStringView> tag =
        opens_tag ? TagAt(markup_, at, u'<', u'>') : std::nullopt;
    if (!tag) {
      ShowCharacter(at, u'<');
      return at + 1;
    }
    ApplyTag(at, tag->trimmed());
    return at + tag->size() + 2;
  }

  void ApplyTag(qsizetype at, QStringView tag) {
    const bool closing = tag.startsWith(u'/');
    const QStringView rest = closing ? tag.sliced(1) : tag;
    const qsizetype name_end =
        std::find_if(rest.begin(), rest.end(), [](QChar c) { return c.isSpace() || c == u'/'; }) -
        rest.begin();
    const QStringView name = rest.first(name_end);
    // Browsers read "</br>" as a line end too.
    if (name.compare(u"br", Qt::CaseInsensitive) == 0) {
      pending_blank_ = false;
      at_line_start_ = true;
      if (runs_.Shows(at)) runs_.Append(u"\n");
    } else if (name.compare(u"font", Qt::CaseInsensitive) == 0) {
      if (closing) {
        runs_.CloseColor();
      } else {
        runs_.OpenColor(FontColor(rest.sliced(name_end)));
      }
    }
    // A browser shows nothing of tags it does not know.
  }

  static QColor FontColor(QStringView attributes) {
    constexpr QStringView kColor = u"color=";
    const qsizetype found = attributes.indexOf(kColor, 0, Qt::CaseInsensitive);
    if (found < 0) return QColor();
    QStringView value = attributes.sliced(found + kColor.size());
    const qsizetype value_end = value.startsWith(u'"') || value.startsWith(u'\'')
                                    ? value.indexOf(value.front(), 1) + 1
                                    : std::find_if(value.begin(), value.end(), [](QChar c) {
                                        return c.isSpace();
                                      }) - value.begin();
    return ColorOf(value.first(value_end > 0 ? value_end : value.size()));
  }

  qsizetype ReadEntity(qsizetype at) {
    const qsizetype end = std::min(markup_.size(), at + kLongestEntity);
    for (qsizetype i = at + 1; i < end; ++i) {
      if (markup_[i] != u';') continue;
      if (const std::optional<QChar> character =
              EntityCharacter(markup_.sliced(at + 1, i - at - 1))) {
        ShowCharacter(at, *character);
        return i + 1;
      }
      break;
    }
    ShowCharacter(at, u'&');
    return at + 1;
  }

  QStringView markup_;
  RunCollector& runs_;
  bool at_line_start_ = true;
  bool pending_blank_ = false;
};

}  // namespace

std::vector<MarkupRun> ReadMarkup(QStringView markup, MarkupDialect dialect, qsizetype from,
                                  qsizetype to) {
  RunCollector runs(std::max<qsizetype>(from, 0), to < 0 ? markup.size() : to);
  switch (dialect) {
    case MarkupDialect::HTML:
      HtmlReader(markup, runs).Read();
      break;
    case MarkupDialect::UBB:
      ReadUbb(markup, runs);
      break;
  }
  return runs.Take();
}

}  // namespace tintra
