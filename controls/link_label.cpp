#include "controls/link_label.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "controls/readable_color.h"
#include "controls/tooltip_text.h"
#include "res/resources.h"

namespace tintra {
namespace {

// Some faces (the Song faces among them) draw the underline below their line height; the label
// must be tall enough for it, or the underline of a link would be cut off. Where the painter
// puts it is found by drawing an underlined blank once.
int UnderlinedTextHeight(const QFont& underlined) {
  const QFontMetrics metrics(underlined);
  QImage probe(metrics.horizontalAdvance(QLatin1Char(' ')) + 4, 2 * metrics.height() + 4,
               QImage::Format_ARGB32_Premultiplied);
  probe.fill(Qt::transparent);
  QPainter painter(&probe);
  painter.setFont(underlined);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(0, metrics.ascent()), QStringLiteral(" "));
  painter.end();
  int bottom = metrics.height();
  for (int y = probe.height() - 1; y >= bottom; --y) {
    for (int x = 0; x < probe.width(); ++x) {
      if (qAlpha(probe.pixel(x, y)) > 0) return y + 1;
    }
  }
  return bottom;
}

}  // namespace

CLinkLabel::CLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setMouseTracking(true);  // hover starts on a plain move over the text
  // A link is a tab stop: Enter and Space open it, as a click does.
  setFocusPolicy(Qt::StrongFocus);
  hover_timer_.setInterval(kHoverPollMs);
  connect(&hover_timer_, &QTimer::timeout, this, &CLinkLabel::CheckHoverExit);
  ApplyTextColor();
}

CLinkLabel::~CLinkLabel() = default;

void CLinkLabel::Attach() {
  attached_ = true;
  if (url_.isEmpty()) url_ = text();
  if (text().isEmpty()) setText(url_);
  MakeFonts();
  FitToText();
  LoadHandCursor();
  // A mode chosen before attaching gives way; owners set theirs afterwards.
  SetUnderlineMode(UnderlineMode::UnderlineOnHover);
  setToolTip(PlainTooltip(url_));
}

void CLinkLabel::MakeFonts() {
  plain_font_ = font();
  underlined_font_ = plain_font_;
  underlined_font_.setUnderline(true);
}

void CLinkLabel::LoadHandCursor() {
  if (has_hand_cursor_) return;
  bool loaded = false;
  const QCursor hand = res::CursorResource(kHandCursorId, &loaded);
  setCursor(loaded ? hand : QCursor(Qt::PointingHandCursor));
  has_hand_cursor_ = true;
}

void CLinkLabel::showEvent(QShowEvent* event) {
  if (!attached_) Attach();
  QLabel::showEvent(event);
}

void CLinkLabel::SetUrl(const QString& url) {
  url_ = url;
  if (!attached_) return;
  FitToText();
  setToolTip(PlainTooltip(url_));
}

void CLinkLabel::SetUnderlineMode(UnderlineMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  if (attached_) {
    setFont(mode == UnderlineMode::UnderlineAlways ? underlined_font_ : plain_font_);
    update();
  }
}

void CLinkLabel::SetVisited(bool visited) {
  visited_ = visited;
  ApplyTextColor();
}

QColor CLinkLabel::TextColor() const {
  if (hovered_) return hover_color_;
  return visited_ ? visited_color_ : link_color_;
}

void CLinkLabel::ApplyTextColor() {
  QPalette colours = palette();
  // Drawn on the button face (paintEvent); the link colours are meant for a light one.
  colours.setColor(QPalette::WindowText,
                   ReadableOn(TextColor(), colours.color(QPalette::Active, QPalette::Button)));
  setPalette(colours);
  update();
}

// The label keeps its top-left corner (or its right edge, or its centre, by alignment) and
// takes the size of its text in the underlined font plus its frame.
void CLinkLabel::FitToText() {
  if (!attached_ || !fit_to_text_) return;
  const QFontMetrics metrics(underlined_font_);
  const QRect box = geometry();
  const int cx = metrics.horizontalAdvance(text()) + box.width() - contentsRect().width();
  const int cy = UnderlinedTextHeight(underlined_font_) + box.height() - contentsRect().height();
  QRect fitted = box;
  if (alignment() & Qt::AlignVCenter) {
    const int shrink = (box.height() - cy) / 2;
    fitted.setTop(box.top() + shrink);
    fitted.setBottom(box.bottom() - shrink);
  } else {
    fitted.setHeight(cy);
  }
  if (alignment() & Qt::AlignHCenter) {
    const int shrink = (box.width() - cx) / 2;
    fitted.setLeft(box.left() + shrink);
    fitted.setRight(box.right() - shrink);
  } else if (alignment() & Qt::AlignRight) {
    fitted.setLeft(box.left() + box.width() - cx);
  } else {
    fitted.setWidth(cx);
  }
  setGeometry(fitted);
}

void CLinkLabel::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Button));
  }
  QLabel::paintEvent(event);
  if (hasFocus()) {
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.backgroundColor = palette().color(QPalette::Active, QPalette::Button);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

}  // namespace tintra
