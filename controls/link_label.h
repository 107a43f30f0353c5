// A static text that works as a hyperlink: link colours, a hand pointer, a tooltip with its
// target, and a click that opens the target (see open_link.h), reporting a failure with a beep
// and a message box.
//
// The owner creates the label with its text, geometry, font and alignment as the dialog
// template gives them, then calls Attach() (which completes url and text, fits the label to its
// text and resets the underline mode), then SetUrl / SetUnderlineMode. A label never attached
// attaches itself when first shown. Alignment stands for the template's style: Qt::AlignHCenter
// or Qt::AlignRight for centred or right-aligned text, Qt::AlignVCenter for text centred
// vertically in its box; a plain static is Qt::AlignLeft | Qt::AlignTop.
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QTimer>

namespace tintra {

enum class UnderlineMode { UnderlineOnHover = -1, UnderlineNever = 0, UnderlineAlways = 1 };

class CLinkLabel : public QLabel {
  Q_OBJECT

 public:
  static constexpr int kHoverPollMs = 100;
  static constexpr int kHandCursorId = 156;

  explicit CLinkLabel(const QString& text = {}, QWidget* parent = nullptr);
  ~CLinkLabel() override;

  void Attach();
  bool IsAttached() const { return attached_; }

  void SetUrl(const QString& url);
  void SetUnderlineMode(UnderlineMode mode);
  void SetVisited(bool visited);

  // Resizes the label to its text measured in the underlined font, by its alignment.
  void FitToText();

  QString Url() const { return url_; }
  UnderlineMode Mode() const { return mode_; }
  bool IsHovered() const { return hovered_; }
  bool IsVisited() const { return visited_; }
  QColor LinkColor() const { return link_color_; }
  QColor VisitedColor() const { return visited_color_; }
  QColor HoverColor() const { return hover_color_; }
  // The colour the text is drawn in now.
  QColor TextColor() const;
  QFont PlainFont() const { return plain_font_; }
  QFont UnderlinedFont() const { return underlined_font_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void MakeFonts();
  void LoadHandCursor();
  void CheckHoverExit();
  void OnClicked();
  void OnOpened(int result);
  void ReportOpenError(int code);
  void ApplyTextColor();

  QColor link_color_{0, 0, 238};
  QColor visited_color_{85, 26, 139};
  QColor hover_color_{255, 0, 0};
  bool hovered_ = false;
  bool visited_ = false;
  UnderlineMode mode_ = UnderlineMode::UnderlineOnHover;
  bool fit_to_text_ = true;
  QString url_;
  QFont underlined_font_;
  QFont plain_font_;
  bool has_hand_cursor_ = false;
  bool attached_ = false;
  QTimer hover_timer_;
};

}  // namespace tintra
