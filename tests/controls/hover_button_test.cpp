// The hover button as a user meets it: lighting under the pointer, pressing, checking,
// tooltips, sizing, focus hand-over and the colour arithmetic the dialogs rely on.
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include "controls/hover_button.h"
#include "controls/outline_hover_button.h"
#include "controls/tooltip_text.h"
#include "res/resources.h"

using tintra::ButtonColor;
using tintra::ButtonResult;
using tintra::CHoverButton;
using tintra::COutlineHoverButton;

namespace {

const QColor kHover(200, 40, 40);
const QColor kIdle(40, 40, 200);
const QColor kMarker(255, 0, 255);

QPixmap Solid(QSize size, QColor color) {
  QPixmap pixmap(size);
  pixmap.fill(color);
  return pixmap;
}

QColor PixelAt(QWidget& widget, QPoint point) {
  return widget.grab().toImage().pixelColor(point);
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

// The bounding box of pixels that differ from the background colour.
QRect InkBox(const QImage& image, QColor background) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != background) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

// A window with the button between two edits, shown and exposed.
struct Window {
  QWidget top;
  QLineEdit* before = new QLineEdit(&top);
  CHoverButton* button;
  QLineEdit* after = new QLineEdit(&top);

  explicit Window(CHoverButton* made) : button(made) {
    button->setParent(&top);
    top.resize(300, 120);
    before->setGeometry(0, 0, 100, 20);
    button->setGeometry(100, 40, 80, 30);
    after->setGeometry(200, 0, 100, 20);
    QWidget::setTabOrder(before, button);
    QWidget::setTabOrder(button, after);
  }
  bool Show() {
    top.show();
    top.activateWindow();
    return QTest::qWaitForWindowExposed(&top);
  }
};

}  // namespace

class HoverButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void LightsUnderThePointerAndGoesOutWhenItLeaves() {
    Window window(new CHoverButton());
    CHoverButton& button = *window.button;
    button.SetColor(ButtonColor::HoverBackground, kHover);
    button.SetColor(ButtonColor::IdleBackground, kIdle);
    button.SetColor(ButtonColor::FocusBackground, kIdle);
    QVERIFY(window.Show());
    QTest::mouseMove(&window.top, QPoint(20, 100));
    QCOMPARE(PixelAt(button, {40, 15}), kIdle);

    QTest::mouseMove(&button, QPoint(40, 15));
    QTRY_VERIFY(button.IsHovered());
    QCOMPARE(PixelAt(button, {40, 15}), kHover);
    // Lit, it shows a raised edge: light top-left, dark bottom-right.
    QCOMPARE(PixelAt(button, {0, 5}).rgb(),
             button.palette().color(QPalette::Active, QPalette::Light).rgb());
    QCOMPARE(PixelAt(button, {79, 5}).rgb(),
             button.palette().color(QPalette::Active, QPalette::Dark).rgb());

    QTest::mouseMove(&window.top, QPoint(20, 100));
    QTRY_VERIFY(!button.IsHovered());
    QCOMPARE(PixelAt(button, {40, 15}), kIdle);
  }

  void ADragThatEntersDoesNotLight() {
    Window window(new CHoverButton());
    QVERIFY(window.Show());
    CHoverButton& button = *window.button;
    SendMouse(button, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::LeftButton);
    QVERIFY(!button.IsHovered());
    // Released and moved again, it lights.
    SendMouse(button, QEvent::MouseMove, {12, 10}, Qt::NoButton, Qt::NoButton);
    QVERIFY(button.IsHovered());
    // Lit, a move with the button held keeps it lit while inside, and ends it outside.
    SendMouse(button, QEvent::MouseMove, {14, 10}, Qt::NoButton, Qt::LeftButton);
    QVERIFY(button.IsHovered());
    SendMouse(button, QEvent::MouseMove, {-5, 10}, Qt::NoButton, Qt::LeftButton);
    QVERIFY(!button.IsHovered());
  }

  void FocusLossAndDisablingEndTheHover() {
    Window window(new CHoverButton());
    QVERIFY(window.Show());
    CHoverButton& button = *window.button;
    SendMouse(button, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
    QVERIFY(button.IsHovered());
    button.setFocus();
    window.after->setFocus();
    QVERIFY(!button.IsHovered());
    SendMouse(button, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
    QVERIFY(button.IsHovered());
    button.setEnabled(false);
    QVERIFY(!button.IsHovered());
  }

  void PressedPushButtonMovesIconAndCaptionByOnePixel() {
    CHoverButton button;
    button.resize(60, 40);
    button.SetColor(ButtonColor::HoverBackground, kIdle);
    button.SetColor(ButtonColor::IdleBackground, kIdle);
    button.SetIcons(Solid({10, 10}, kMarker), QPixmap());
    // No caption: centred both ways, (60 - 10) / 2 and (40 - 10) / 2.
    QCOMPARE(InkBox(button.grab().toImage(), kIdle), QRect(25, 15, 10, 10));
    button.setDown(true);
    const QImage pressed = button.grab().toImage();
    QCOMPARE(pressed.pixelColor(26, 16), kMarker);
    QCOMPARE(pressed.pixelColor(35, 25), kMarker);
    QVERIFY(pressed.pixelColor(25, 15) != kMarker);

    // With a caption, the icon sits 3 pixels from the left and the caption moves as well.
    button.setDown(false);
    button.setText("Go");
    const QImage idle = button.grab().toImage();
    QCOMPARE(idle.pixelColor(3, 15), kMarker);
    QVERIFY(idle.pixelColor(2, 15) != kMarker);
    button.setDown(true);
    const QImage down = button.grab().toImage();
    const QRect caption_area(14, 2, 44, 36);
    QCOMPARE(down.copy(caption_area.translated(1, 1)), idle.copy(caption_area));
  }

  void CheckBoxIconAndCaptionNeverMove() {
    CHoverButton box("Go", nullptr, CHoverButton::Style::CheckBox);
    box.resize(60, 40);
    box.SetColor(ButtonColor::HoverBackground, kIdle);
    box.SetColor(ButtonColor::IdleBackground, kIdle);
    box.SetIcons(Solid({10, 10}, kMarker), QPixmap());
    const QImage idle = box.grab().toImage();
    box.SetCheck(1);
    const QImage checked = box.grab().toImage();
    QCOMPARE(checked.pixelColor(3, 15), kMarker);
    const QRect inside(2, 2, 56, 36);  // the edge differs, the contents must not
    QCOMPARE(checked.copy(inside), idle.copy(inside));
  }

  void IconFollowsStateButCheckBoxIgnoresThePointer() {
    const QColor lit(0, 200, 0), dim(90, 90, 90);
    CHoverButton button;
    button.resize(40, 40);
    button.SetIcons(Solid({16, 16}, lit), Solid({16, 16}, dim));
    QCOMPARE(PixelAt(button, {20, 20}), dim);
    SendMouse(button, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(PixelAt(button, {20, 20}), lit);

    CHoverButton box({}, nullptr, CHoverButton::Style::CheckBox);
    box.resize(40, 40);
    box.SetIcons(Solid({16, 16}, lit), Solid({16, 16}, dim));
    SendMouse(box, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    QVERIFY(box.IsHovered());
    QCOMPARE(PixelAt(box, {20, 20}), dim);
    box.SetCheck(1);
    QCOMPARE(PixelAt(box, {20, 20}), lit);

    // Without an idle icon the hover icon shows in every state; without a hover icon, none.
    box.SetCheck(0);
    box.SetIcons(Solid({16, 16}, lit), QPixmap());
    QCOMPARE(PixelAt(box, {20, 20}), lit);
    box.SetIcons(QPixmap(), Solid({16, 16}, dim));
    QVERIFY(!box.HasIcons());
    QVERIFY(PixelAt(box, {20, 20}) != dim);
  }

  void CheckBoxTogglesOnEachClickAndTheOwnerStillHearsIt() {
    CHoverButton box("(&S)Show", nullptr, CHoverButton::Style::CheckBox);
    box.resize(80, 20);
    QVERIFY(box.IsCheckBox());
    QList<int> seen;
    QObject::connect(&box, &QAbstractButton::clicked, [&] { seen.append(box.GetCheck()); });
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(box.GetCheck(), 1);
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(box.GetCheck(), 0);
    QCOMPARE(seen, QList<int>({1, 0}));
    QVERIFY(!box.isChecked());  // the state is the button's own, not QAbstractButton's

    QCOMPARE(box.SetCheck(2), ButtonResult::Ok);  // indeterminate counts as checked
    QCOMPARE(box.GetCheck(), 1);
    box.SetCheck(7);
    QCOMPARE(box.GetCheck(), 0);
    box.SetCheck(1);
    QCOMPARE(box.GetCheck(), 1);

    CHoverButton push("OK");
    QCOMPARE(push.SetCheck(1), ButtonResult::Ok);
    QCOMPARE(push.GetCheck(), 0);
    QTest::mouseClick(&push, Qt::LeftButton);
    QCOMPARE(push.GetCheck(), 0);
  }

  void DoubleClickCountsAsTwoClicks() {
    CHoverButton button("Go");
    button.resize(60, 20);
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    const QPoint at(10, 10);
    // The classic order: press, release, double click, release.
    SendMouse(button, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(button, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    SendMouse(button, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(button, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(clicks.count(), 2);

    // Qt's own order sends a press before the double click; still two clicks, not three.
    clicks.clear();
    SendMouse(button, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(button, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    SendMouse(button, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(button, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(button, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(clicks.count(), 2);

    CHoverButton box({}, nullptr, CHoverButton::Style::CheckBox);
    box.resize(20, 20);
    SendMouse(box, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(box.GetCheck(), 1);
    SendMouse(box, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(box.GetCheck(), 0);
  }

  void OffsetColorKeepsTheHue_data() {
    QTest::addColumn<QColor>("start");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<int>("result");
    QTest::addRow("grey face") << QColor(192, 192, 192) << 30 << QColor(222, 222, 222) << 0;
    QTest::addRow("warm face, amount 19")
        << QColor(236, 233, 216) << 30 << QColor(255, 252, 235) << 0;
    QTest::addRow("red near its limit") << QColor(250, 10, 10) << 30 << QColor(255, 15, 15) << 0;
    QTest::addRow("white stays") << QColor(255, 255, 255) << 30 << QColor(255, 255, 255) << 0;
    QTest::addRow("darker") << QColor(20, 100, 200) << -30 << QColor(0, 80, 180) << 0;
    QTest::addRow("zero") << QColor(20, 100, 200) << 0 << QColor(20, 100, 200) << 0;
    QTest::addRow("largest allowed") << QColor(0, 10, 20) << 255 << QColor(235, 245, 255) << 0;
    QTest::addRow("smallest allowed") << QColor(0, 10, 20) << -255 << QColor(0, 10, 20) << 0;
    QTest::addRow("256 refused") << QColor(20, 100, 200) << 256 << QColor(20, 100, 200) << 5;
    QTest::addRow("-256 refused") << QColor(20, 100, 200) << -256 << QColor(20, 100, 200) << 5;
  }

  void OffsetColorKeepsTheHue() {
    QFETCH(QColor, start);
    QFETCH(int, offset);
    QFETCH(QColor, expected);
    QFETCH(int, result);
    CHoverButton button;
    button.SetColor(ButtonColor::HoverBackground, start);
    QCOMPARE(static_cast<int>(button.OffsetColor(ButtonColor::HoverBackground, offset)), result);
    QCOMPARE(button.Color(ButtonColor::HoverBackground), expected);
    QCOMPARE(button.Color(ButtonColor::IdleBackground),
             button.palette().color(QPalette::Active, QPalette::Button));
  }

  void BadColorSlotsAreRefused() {
    CHoverButton button;
    const QColor before = button.Color(ButtonColor::FocusText);
    QCOMPARE(button.SetColor(ButtonColor::Count, Qt::red), ButtonResult::BadIndex);
    QCOMPARE(button.SetColor(static_cast<ButtonColor>(-1), Qt::red), ButtonResult::BadIndex);
    QCOMPARE(button.OffsetColor(ButtonColor::Count, 10), ButtonResult::BadIndex);
    // A bad slot is reported before a bad offset.
    QCOMPARE(button.OffsetColor(static_cast<ButtonColor>(9), 999), ButtonResult::BadIndex);
    QCOMPARE(button.Color(ButtonColor::FocusText), before);
  }

  void SystemColourChangeBringsBackThePlainColours() {
    CHoverButton button;
    const QColor face = button.palette().color(QPalette::Active, QPalette::Button);
    const QColor text = button.palette().color(QPalette::Active, QPalette::ButtonText);
    QCOMPARE(button.Color(ButtonColor::HoverBackground), face);
    QCOMPARE(button.Color(ButtonColor::FocusText), text);
    button.OffsetColor(ButtonColor::HoverBackground, 30);
    button.SetColor(ButtonColor::IdleBackground, Qt::red);
    QPalette changed = button.palette();
    changed.setColor(QPalette::Button, QColor(10, 20, 30));
    changed.setColor(QPalette::ButtonText, QColor(1, 2, 3));
    button.setPalette(changed);
    for (ButtonColor slot : {ButtonColor::HoverBackground, ButtonColor::IdleBackground,
                             ButtonColor::FocusBackground}) {
      QCOMPARE(button.Color(slot), QColor(10, 20, 30));
    }
    for (ButtonColor slot :
         {ButtonColor::HoverText, ButtonColor::IdleText, ButtonColor::FocusText}) {
      QCOMPARE(button.Color(slot), QColor(1, 2, 3));
    }
    button.SetColor(ButtonColor::IdleBackground, Qt::red);
    QCOMPARE(button.ResetColors(), ButtonResult::Ok);
    QCOMPARE(button.Color(ButtonColor::IdleBackground), QColor(10, 20, 30));
  }

  void FocusedButtonUsesTheFocusColours() {
    Window window(new CHoverButton());
    CHoverButton& button = *window.button;
    button.SetColor(ButtonColor::IdleBackground, kIdle);
    button.SetColor(ButtonColor::FocusBackground, QColor(0, 128, 0));
    QVERIFY(window.Show());
    QCOMPARE(PixelAt(button, {40, 15}), kIdle);
    button.setFocus();
    QTRY_VERIFY(button.hasFocus());
    QCOMPARE(PixelAt(button, {40, 15}), QColor(0, 128, 0));
  }

  void SecondTooltipTextReplacesTheFirst() {
    CHoverButton button;
    button.SetTooltipText("first");
    QVERIFY(button.toolTip().contains("first"));
    button.SetTooltipText("second");
    QVERIFY(button.toolTip().contains("second"));
    QVERIFY(!button.toolTip().contains("first"));
    button.SetTooltipText(QString());  // null: nothing
    QCOMPARE(button.TooltipText(), QString("second"));
    button.SetTooltipText("<b>&", true);
    QVERIFY(button.toolTip().contains("&lt;b&gt;&amp;"));  // shown as typed, not as markup
    button.SetTooltipText("hidden", false);
    QVERIFY(!button.IsTooltipActive());
    QVERIFY(button.toolTip().isEmpty());
  }

  void TooltipShowsOnHoverRequest() {
    Window window(new CHoverButton());
    QVERIFY(window.Show());
    window.button->SetTooltipText("open a source file");
    const QPoint at = window.button->mapToGlobal(QPoint(5, 5));
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), at);
    QApplication::sendEvent(window.button, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains("open a source file"));
    QToolTip::hideText();
  }

  void LongTooltipsWrapAt400Pixels() {
    const QFont font = QToolTip::font();
    const QString word = "wrapping ";
    const QString text = word.repeated(60).trimmed();
    const QStringList lines = tintra::WrapTooltipLines(text, font, 400);
    QVERIFY(lines.size() > 1);
    const QFontMetrics metrics(font);
    for (const QString& line : lines) QVERIFY(metrics.horizontalAdvance(line) <= 400);
    QCOMPARE(lines.join(' '), text);  // nothing lost at the breaks
    QCOMPARE(tintra::WrapTooltipLines("short", font, 400), QStringList({"short"}));
    QCOMPARE(tintra::WrapTooltipLines("a\nb", font, 400), QStringList({"a", "b"}));
  }

  void SizeToContentFitsTheButtonToItsIcon() {
    QWidget top;
    CHoverButton button({}, &top);
    button.setGeometry(7, 9, 100, 50);
    button.SizeToContent();  // no icon: nothing
    QCOMPARE(button.geometry(), QRect(7, 9, 100, 50));
    QCOMPARE(button.IconMargin(), 3);

    QCOMPARE(button.SetIcons(134, 0), ButtonResult::Ok);
    QCOMPARE(button.IconSize(CHoverButton::kHoverIcon), QSize(32, 32));
    button.SizeToContent();
    QCOMPARE(button.geometry(), QRect(7, 9, 32, 32));
    QCOMPARE(button.IconMargin(), 0);
    // The icon fills the button exactly.
    QImage expected(32, 32, QImage::Format_ARGB32_Premultiplied);
    expected.fill(button.Color(ButtonColor::IdleBackground));
    QPainter painter(&expected);
    painter.drawPixmap(0, 0, tintra::res::IconResource(134));
    painter.end();
    QCOMPARE(button.grab().toImage().convertToFormat(expected.format()), expected);
  }

  void MissingIconResourceIsReportedAndLeavesNoIcon() {
    CHoverButton button;
    QCOMPARE(button.SetIcons(150, 151), ButtonResult::Ok);
    QCOMPARE(button.IconSize(CHoverButton::kIdleIcon), QSize(32, 32));
    QCOMPARE(button.SetIcons(131, 9999), ButtonResult::ResourceFailed);
    QVERIFY(!button.HasIcons());
    QCOMPARE(button.SetIcons(0, 0), ButtonResult::Ok);
    QVERIFY(!button.HasIcons());
    QCOMPARE(button.SetIcons(130, 0), ButtonResult::Ok);
    QCOMPARE(button.IconSize(CHoverButton::kHoverIcon), QSize(16, 16));
  }

  void HoverCursorByResourceNumber() {
    CHoverButton button;
    QCOMPARE(button.SetHoverCursor(156), ButtonResult::Ok);
    QVERIFY(button.HasHoverCursor());
    QCOMPARE(button.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(button.SetHoverCursor(4242), ButtonResult::ResourceFailed);
    QVERIFY(!button.HasHoverCursor());
    QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);
    button.SetHoverCursor(156);
    QCOMPARE(button.SetHoverCursor(0, true), ButtonResult::Ok);
    QVERIFY(!button.HasHoverCursor());
    QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);
  }

  void DisablingHandsTheFocusToTheNextControl() {
    Window window(new CHoverButton("Go"));
    QVERIFY(window.Show());
    // The focus elsewhere still moves to the control after the button.
    window.before->setFocus();
    QTRY_VERIFY(window.before->hasFocus());
    window.button->setEnabled(false);
    QTRY_VERIFY(window.after->hasFocus());

    window.button->setEnabled(true);
    window.button->setFocus();
    QTRY_VERIFY(window.button->hasFocus());
    window.button->setEnabled(false);
    QTRY_VERIFY(window.after->hasFocus());
  }

  void DisablingTheWindowMovesNoFocus() {
    Window window(new CHoverButton("Go"));
    QVERIFY(window.Show());
    window.before->setFocus();
    QTRY_VERIFY(window.before->hasFocus());
    window.top.setEnabled(false);
    QVERIFY(!window.after->hasFocus());
    QVERIFY(window.top.focusWidget() != window.after);
  }

  void DisabledCaptionIsEmbossed() {
    CHoverButton button("II");
    QFont font = button.font();
    font.setPixelSize(20);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);  // whole pixels, so the two colours show as such
    button.setFont(font);
    button.resize(60, 30);
    button.setEnabled(false);
    const QImage image = button.grab().toImage();
    const QColor light = button.palette().color(QPalette::Active, QPalette::Light);
    const QColor dark = button.palette().color(QPalette::Active, QPalette::Dark);
    bool has_light = false, has_dark = false;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        has_light |= image.pixelColor(x, y).rgb() == light.rgb();
        has_dark |= image.pixelColor(x, y).rgb() == dark.rgb();
      }
    }
    QVERIFY(has_light && has_dark);
  }

  void TwoWordCaptionWrapsAndCentresBesideTheIcon() {
    CHoverButton button("Convert Everything");
    const QColor face(236, 233, 216);
    button.SetColor(ButtonColor::IdleBackground, face);
    button.SetColor(ButtonColor::IdleText, Qt::black);
    button.SetIcons(Solid({32, 32}, kMarker), QPixmap());
    const QFontMetrics metrics(button.font());
    const int space = metrics.horizontalAdvance("Everything") + 6;
    button.resize(3 + 32 + space, 60);
    QImage image = button.grab().toImage();
    // Paint the icon over, so only the caption's ink is left.
    QPainter(&image).fillRect(QRect(3, 14, 32, 32), face);
    const QRect ink = InkBox(image, face);
    QVERIFY2(ink.height() > metrics.height(), "caption did not wrap onto two lines");
    QVERIFY(ink.left() >= 35);
    const int left_gap = ink.left() - 35;
    const int right_gap = button.width() - 1 - ink.right();
    QVERIFY(qAbs(left_gap - right_gap) <= 2);
    const int top_gap = ink.top(), bottom_gap = button.height() - 1 - ink.bottom();
    QVERIFY(qAbs(top_gap - bottom_gap) <= metrics.descent() + 2);
  }

  void MnemonicIsUnderlinedNotShown() {
    CHoverButton with("&O");
    CHoverButton without("O");
    for (CHoverButton* button : {&with, &without}) {
      button->resize(40, 24);
      button->SetColor(ButtonColor::IdleText, Qt::black);
    }
    const QColor face = with.Color(ButtonColor::IdleBackground);
    const QRect with_ink = InkBox(with.grab().toImage(), face);
    const QRect without_ink = InkBox(without.grab().toImage(), face);
    QCOMPARE(with_ink.width(), without_ink.width());    // no "&" drawn
    QVERIFY(with_ink.bottom() > without_ink.bottom());  // an underline below the letter
  }

  void DefaultStyleMakesTheDefaultButton() {
    CHoverButton ok("OK", nullptr, CHoverButton::Style::DefaultPushButton);
    QVERIFY(ok.IsDefaultFlag());
    ok.setDefault(false);
    QVERIFY(!ok.IsDefaultFlag());
    CHoverButton plain("Cancel");
    QVERIFY(!plain.IsDefaultFlag());
    QVERIFY(!plain.IsCheckBox());
  }

  void OutlineButtonDrawsABlackBoxOnlyWhileLit() {
    COutlineHoverButton button;
    button.resize(40, 24);
    button.SetColor(ButtonColor::HoverBackground, kHover);
    button.SetColor(ButtonColor::IdleBackground, kIdle);
    CHoverButton plain;
    plain.resize(40, 24);
    plain.SetColor(ButtonColor::IdleBackground, kIdle);
    QCOMPARE(button.grab().toImage(), plain.grab().toImage());

    SendMouse(button, QEvent::MouseMove, {20, 12}, Qt::NoButton, Qt::NoButton);
    QImage lit = button.grab().toImage();
    QCOMPARE(lit.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(lit.pixelColor(39, 23), QColor(Qt::black));
    QCOMPARE(lit.pixelColor(20, 0), QColor(Qt::black));
    QCOMPARE(lit.pixelColor(1, 1), kHover);  // no 3-D edge inside the outline
    QCOMPARE(lit.pixelColor(20, 12), kHover);

    QCOMPARE(button.SetRounded(true), ButtonResult::Ok);
    QVERIFY(button.IsRounded());
    lit = button.grab().toImage();
    QCOMPARE(lit.pixelColor(0, 0), kHover);  // the corner is cut round
    QCOMPARE(lit.pixelColor(20, 0), QColor(Qt::black));
    QCOMPARE(lit.pixelColor(0, 12), QColor(Qt::black));
  }
};

QTEST_MAIN(HoverButtonTest)
#include "hover_button_test.moc"
