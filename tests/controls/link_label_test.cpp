// The hyperlink label as a user meets it: colours through unvisited, hover and visited, the
// underline modes, fitting to its text, and opening its target with the fallback command and
// the failure messages (through recorder services instead of the desktop).
#include <QSignalSpy>
#include <QtTest>
#include <optional>

#include "controls/link_label.h"
#include "controls/open_link.h"
#include "controls/readable_color.h"
#include "platform/qt/message_boxes.h"
#include "platform/qt/service.h"
#include "platform/qt/shell.h"

using tintra::CLinkLabel;
using tintra::UnderlineMode;
namespace platform = tintra::platform;

namespace {

class RecorderShell : public platform::Shell {
 public:
  int open_result = platform::kShellSuccess;
  std::optional<QString> html_command;
  int run_result = platform::kShellSuccess;
  QStringList opened;
  QStringList ran;

  void Open(const QString& target, QObject*, OpenDone done) override {
    opened.append(target);
    done(open_result);
  }
  std::optional<QString> HtmlDocumentCommand() override { return html_command; }
  int Run(const QString& command_line) override {
    ran.append(command_line);
    return run_result;
  }
};

class RecorderBoxes : public platform::MessageBoxes {
 public:
  struct Box {
    QString text;
    QString caption;
    platform::MessageIcon icon;
  };
  QList<Box> boxes;
  QStringList events;  // "beep" and "box", in the order they happened

  void Show(QWidget*, const QString& text, const QString& caption,
            platform::MessageIcon icon) override {
    boxes.append({text, caption, icon});
    events.append("box");
  }
  void Beep() override { events.append("beep"); }
};

// A shown window holding one left-aligned label.
struct Window {
  QWidget top;
  CLinkLabel* label;

  explicit Window(const QString& text) : label(new CLinkLabel(text, &top)) {
    top.resize(300, 120);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(10, 10, 200, 30);
    QFont font = label->font();
    font.setPixelSize(16);
    font.setStyleStrategy(QFont::NoAntialias);  // text pixels in the exact text colour
    label->setFont(font);
    label->Attach();
  }
  bool Show() {
    top.show();
    return QTest::qWaitForWindowExposed(&top);
  }
};

bool ImageHasColor(const QImage& image, QColor color) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y).rgb() == color.rgb()) return true;
    }
  }
  return false;
}

void Click(QWidget& widget) {
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

}  // namespace

class LinkLabelTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCoreApplication::setApplicationName("tintra"); }

  void FallbackCommandLines_data() {
    QTest::addColumn<QString>("registered");
    QTest::addColumn<QString>("expected");
    const QString url = "http://example.org/";
    QTest::addRow("quoted program, quoted placeholder")
        << R"("C:\Program Files\Web\browser.exe" "%1")"
        << R"("C:\Program Files\Web\browser.exe"  http://example.org/)";
    QTest::addRow("bare placeholder and a further argument")
        << R"(C:\Web\browser.exe %1 -newwindow)"
        << R"(C:\Web\browser.exe  http://example.org/)";
    QTest::addRow("no placeholder") << "browser"
                                    << "browser http://example.org/";
    QTest::addRow("the quoted one wins even when later") << R"(browser %1 "%1")"
                                                         << R"(browser %1  http://example.org/)";
    QTest::addRow("quoted placeholder glued to the program") << R"(browser"%1")"
                                                             << R"(browser http://example.org/)";
    QTest::addRow("nothing but the placeholder") << "%1"
                                                 << " http://example.org/";
  }

  void FallbackCommandLines() {
    QFETCH(QString, registered);
    QFETCH(QString, expected);
    QCOMPARE(tintra::FallbackCommandLine(registered, "http://example.org/"), expected);
  }

  void FailedOpenBeepsAndExplains_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::addRow("0") << 0 << "The operating system is out\nof memory or resources.";
    QTest::addRow("2") << 2 << "The specified file was not found.";
    QTest::addRow("3") << 3 << "The specified path was not found.";
    QTest::addRow("5") << 5 << "The operating system denied\naccess to the specified file.";
    QTest::addRow("8") << 8 << "There was not enough memory to complete the operation.";
    QTest::addRow("11") << 11
                        << "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    QTest::addRow("26 keeps its trailing blank") << 26 << "A sharing violation occurred. ";
    QTest::addRow("27") << 27 << "The filename association is\nincomplete or invalid.";
    QTest::addRow("28") << 28
                        << "The DDE transaction could not\nbe completed because the request "
                           "timed out.";
    QTest::addRow("29") << 29 << "The DDE transaction failed.";
    QTest::addRow("30") << 30
                        << "The DDE transaction could not\nbe completed because other DDE "
                           "transactions\nwere being processed.";
    QTest::addRow("31") << 31
                        << "There is no application associated\nwith the given filename "
                           "extension.";
    QTest::addRow("32") << 32 << "The specified dynamic-link library was not found.";
    QTest::addRow("1 unknown") << 1 << "Unknown Error (1) occurred.";
    QTest::addRow("-7 unknown") << -7 << "Unknown Error (-7) occurred.";
  }

  void FailedOpenBeepsAndExplains() {
    QFETCH(int, code);
    QFETCH(QString, reason);
    RecorderShell shell;
    shell.open_result = code;
    RecorderBoxes boxes;
    platform::ScopedService<platform::Shell> use_shell(shell);
    platform::ScopedService<platform::MessageBoxes> use_boxes(boxes);
    Window window("example.org");
    Click(*window.label);
    QCOMPARE(boxes.events, QStringList({"beep", "box"}));
    QCOMPARE(boxes.boxes.front().text, "Unable to open hyperlink:\n\n" + reason);
    QCOMPARE(boxes.boxes.front().caption, QString("tintra"));
    QCOMPARE(boxes.boxes.front().icon, platform::MessageIcon::Exclamation);
    QVERIFY(!window.label->IsVisited());
    QCOMPARE(window.label->TextColor(), QColor(0, 0, 238));
    QVERIFY(shell.ran.isEmpty());  // no registered program to fall back on
  }

  void FallbackProgramRunsWhenTheShellFails() {
    RecorderShell shell;
    shell.open_result = 31;
    shell.html_command = R"("/usr/bin/web browser" "%1")";
    RecorderBoxes boxes;
    platform::ScopedService<platform::Shell> use_shell(shell);
    platform::ScopedService<platform::MessageBoxes> use_boxes(boxes);
    Window window("http://example.org/");
    Click(*window.label);
    QCOMPARE(shell.opened, QStringList({"http://example.org/"}));
    QCOMPARE(shell.ran, QStringList({R"("/usr/bin/web browser"  http://example.org/)"}));
    QVERIFY(window.label->IsVisited());
    QVERIFY(boxes.events.isEmpty());

    // The program fails to start: its own code is reported, not the shell's.
    shell.run_result = 2;
    window.label->SetVisited(false);
    Click(*window.label);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.front().text,
             QString("Unable to open hyperlink:\n\nThe specified file was not found."));
    QVERIFY(!window.label->IsVisited());

    // An empty registered command counts as none.
    shell.html_command = QString();
    shell.ran.clear();
    Click(*window.label);
    QVERIFY(shell.ran.isEmpty());
    QVERIFY(
        boxes.boxes.back().text.endsWith("There is no application associated\nwith the "
                                         "given filename extension."));
  }

  void ColoursGoFromLinkToHoverToVisited() {
    RecorderShell shell;
    RecorderBoxes boxes;
    platform::ScopedService<platform::Shell> use_shell(shell);
    platform::ScopedService<platform::MessageBoxes> use_boxes(boxes);
    Window window("Tintra home");
    CLinkLabel& label = *window.label;
    QVERIFY(window.Show());
    QCOMPARE(label.TextColor(), QColor(0, 0, 238));
    QVERIFY(ImageHasColor(label.grab().toImage(), QColor(0, 0, 238)));
    // The background is the button face, whatever the window behind.
    QCOMPARE(label.grab().toImage().pixelColor(label.width() - 1, 0).rgb(),
             label.palette().color(QPalette::Active, QPalette::Button).rgb());

    QTest::mouseMove(&label, QPoint(5, 5));
    QTRY_VERIFY(label.IsHovered());
    QCOMPARE(label.TextColor(), QColor(255, 0, 0));
    // Pure red is too faint on the light button face for text: it is drawn a darker red.
    const QColor face = label.palette().color(QPalette::Active, QPalette::Button);
    const QColor hover_drawn = tintra::ReadableOn(QColor(255, 0, 0), face);
    QVERIFY(ImageHasColor(label.grab().toImage(), hover_drawn));
    QCOMPARE(hover_drawn.hue(), 0);

    Click(label);
    QCOMPARE(shell.opened, QStringList({"Tintra home"}));
    QVERIFY(label.IsVisited());
    QVERIFY(!label.IsHovered());
    QCOMPARE(label.TextColor(), QColor(85, 26, 139));
    const QImage visited = label.grab().toImage();
    QVERIFY(ImageHasColor(visited, QColor(85, 26, 139)));
    QVERIFY(!ImageHasColor(visited, hover_drawn));

    // The next movement over it lights it again.
    QTest::mouseMove(&label, QPoint(6, 5));
    QTRY_VERIFY(label.IsHovered());
    QCOMPARE(label.TextColor(), QColor(255, 0, 0));
  }

  void UnderlineModes() {
    Window window("Tintra home");
    CLinkLabel& label = *window.label;
    QVERIFY(window.Show());
    QCOMPARE(label.Mode(), UnderlineMode::UnderlineOnHover);
    QVERIFY(!label.font().underline());
    QTest::mouseMove(&label, QPoint(5, 5));
    QTRY_VERIFY(label.IsHovered());
    QVERIFY(label.font().underline());
    QTest::mouseMove(&window.top, QPoint(250, 100));
    QTRY_VERIFY(!label.IsHovered());
    QVERIFY(!label.font().underline());

    label.SetUnderlineMode(UnderlineMode::UnderlineAlways);
    QVERIFY(label.font().underline());
    QTest::mouseMove(&label, QPoint(5, 5));
    QTRY_VERIFY(label.IsHovered());
    QTest::mouseMove(&window.top, QPoint(250, 100));
    QTRY_VERIFY(!label.IsHovered());
    QVERIFY(label.font().underline());

    label.SetUnderlineMode(UnderlineMode::UnderlineNever);
    QVERIFY(!label.font().underline());
    QTest::mouseMove(&label, QPoint(5, 5));
    QTRY_VERIFY(label.IsHovered());
    QVERIFY(!label.font().underline());
  }

  void LeavingIsNoticedByPollingThePointer() {
    Window window("Tintra home");
    CLinkLabel& label = *window.label;
    QVERIFY(window.Show());
    QCursor::setPos(window.top.mapToGlobal(QPoint(250, 100)));
    QCursor::setPos(label.mapToGlobal(QPoint(5, 5)));
    QTRY_VERIFY(label.IsHovered());
    // A leave notice alone changes nothing while the pointer is still over the text.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    QTest::qWait(3 * CLinkLabel::kHoverPollMs);
    QVERIFY(label.IsHovered());
    // Lit by a move alone, with the pointer really elsewhere: the next poll ends it.
    QCursor::setPos(window.top.mapToGlobal(QPoint(250, 100)));
    QTRY_VERIFY(!label.IsHovered());
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(label.mapToGlobal(QPoint(5, 5))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
    QVERIFY(label.IsHovered());
    QTRY_VERIFY(!label.IsHovered());
  }

  void AttachCompletesUrlTextCursorAndTooltip() {
    CLinkLabel named("Tintra home");
    named.Attach();
    QCOMPARE(named.Url(), QString("Tintra home"));
    QCOMPARE(named.toolTip(), QString("Tintra home"));
    QCOMPARE(named.cursor().shape(), Qt::BitmapCursor);  // the hand of resource 156

    CLinkLabel empty;
    empty.SetUrl("mailto:someone@example.org?subject=a&b");
    empty.SetUnderlineMode(UnderlineMode::UnderlineAlways);
    empty.Attach();
    QCOMPARE(empty.text(), QString("mailto:someone@example.org?subject=a&b"));
    QCOMPARE(empty.toolTip(), empty.Url());
    QCOMPARE(empty.Mode(), UnderlineMode::UnderlineOnHover);  // attaching resets the mode

    named.SetUrl("http://example.org/");
    QCOMPARE(named.toolTip(), QString("http://example.org/"));
    QCOMPARE(named.text(), QString("Tintra home"));

    CLinkLabel markup("<b>bold</b>");
    markup.Attach();
    QVERIFY(markup.toolTip().contains("&lt;b&gt;"));  // shown as typed
  }

  void FitsItselfToItsText_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("centre_x");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("centre_y");
    QTest::addRow("left, top") << int(Qt::AlignLeft | Qt::AlignTop) << false << false << false;
    QTest::addRow("centred") << int(Qt::AlignHCenter | Qt::AlignTop) << true << false << false;
    QTest::addRow("right") << int(Qt::AlignRight | Qt::AlignTop) << false << true << false;
    QTest::addRow("centre image") << int(Qt::AlignLeft | Qt::AlignVCenter) << false << false
                                  << true;
  }

  void FitsItselfToItsText() {
    QFETCH(int, alignment);
    QFETCH(bool, centre_x);
    QFETCH(bool, right);
    QFETCH(bool, centre_y);
    QWidget top;
    CLinkLabel label("Tintra home page", &top);
    label.setAlignment(Qt::Alignment(alignment));
    const QRect box(20, 10, 201, 41);
    label.setGeometry(box);
    label.Attach();
    const QFontMetrics metrics(label.UnderlinedFont());
    const int cx = metrics.horizontalAdvance("Tintra home page");
    const int cy = metrics.height();
    QVERIFY(cx < box.width() && cy < box.height());
    QCOMPARE(label.width(), centre_x ? box.width() - 2 * ((box.width() - cx) / 2) : cx);
    QCOMPARE(label.height(), centre_y ? box.height() - 2 * ((box.height() - cy) / 2) : cy);
    int left = box.left();
    if (centre_x) left += (box.width() - cx) / 2;
    if (right) left = box.left() + box.width() - cx;
    QCOMPARE(label.x(), left);
    QCOMPARE(label.y(), centre_y ? box.top() + (box.height() - cy) / 2 : box.top());
  }

  void FrameCountsInTheFittedSize() {
    QWidget top;
    CLinkLabel label("Tintra", &top);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setFrameStyle(QFrame::Box | QFrame::Plain);
    label.setLineWidth(2);
    label.setGeometry(0, 0, 200, 40);
    label.Attach();
    const QFontMetrics metrics(label.UnderlinedFont());
    QCOMPARE(label.size(), QSize(metrics.horizontalAdvance("Tintra") + 4, metrics.height() + 4));
  }

  void UnderlineIsNotCutOffInTheSongFace() {
    QFont song("AR PL UMing CN", 9);
    if (QFontInfo(song).family() != "AR PL UMing CN") QSKIP("the Song face is not installed");
    song.setStyleStrategy(QFont::NoAntialias);
    QWidget top;
    CLinkLabel label("Tintra home page", &top);
    label.setFont(song);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setGeometry(0, 0, 200, 40);
    label.Attach();
    label.SetUnderlineMode(UnderlineMode::UnderlineAlways);
    const QImage image = label.grab().toImage();
    bool underline_row = false;
    for (int y = 0; y < image.height() && !underline_row; ++y) {
      int inked = 0;
      for (int x = 0; x < image.width(); ++x) {
        inked += image.pixelColor(x, y).rgb() == label.LinkColor().rgb() ? 1 : 0;
      }
      underline_row = inked > image.width() * 8 / 10;
    }
    QVERIFY(underline_row);
  }

  void NeverAttachedLabelAttachesWhenShown() {
    QWidget top;
    CLinkLabel label("Tintra", &top);
    label.setGeometry(0, 0, 200, 40);
    QVERIFY(!label.IsAttached());
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    QVERIFY(label.IsAttached());
    QCOMPARE(label.toolTip(), QString("Tintra"));
    QVERIFY(label.width() < 200);
  }
};

QTEST_MAIN(LinkLabelTest)
#include "link_label_test.moc"
