// What the reader sees: the reader of our markup (HTML as a browser reads it, UBB as a forum
// does), the preview window that shows it beside the dialog and follows every conversion, and
// the rich-text form that copies from the large box carry.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cstdint>
#include <random>

#include "app/edit_box/direct_text_edit.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "app/preview/preview_extent.h"
#include "app/preview/preview_texts.h"
#include "app/preview/preview_window.h"
#include "app/reader_view/markup_reader.h"
#include "app/text_edge.h"
#include "controls/hover_button.h"
#include "main_dialog_support.h"

using tintra::CColorizerDlg;
using tintra::CDirectTextEdit;
using tintra::CPreviewWnd;
using tintra::MarkupDialect;
using tintra::main_dialog::ControlId;
using namespace tintra::testing;

Q_DECLARE_METATYPE(MarkupDialect)

namespace {

// Runs written out: coloured text as {#rrggbb|text}, bold text as *text*.
QString Describe(const std::vector<tintra::MarkupRun>& runs) {
  QString described;
  for (const tintra::MarkupRun& run : runs) {
    QString text = run.text;
    if (run.bold) text = u'*' + text + u'*';
    if (run.color.isValid()) text = u'{' + run.color.name() + u'|' + text + u'}';
    described += text;
  }
  return described;
}

QString Blanked(QString text) {
  return text.replace(QChar::Nbsp, u' ');
}

// The source of the dialog rows: tabs, blanks at a line's end, an empty line, brackets and
// ampersands that forums and browsers would take for tags and entities, Chinese text.
const QString kSource = QStringLiteral(
    "int main() {\n"
    "\t// 中文 注释 a[i] < b > c\n"
    "\treturn a[i] && b;  \n"
    "\n"
    "  char* s = \"x [u] <y>\";\n"
    "  p = &copy; /* &nbsp; [b]bold[/b] &#91; */\n"
    "}");

// What a reader sees of kSource: a tab as four blanks, line numbers with two blanks after them.
QString SeenSource(bool line_numbers) {
  QStringList lines = QString(kSource).replace(u'\t', QStringLiteral("    ")).split(u'\n');
  if (line_numbers) {
    for (int i = 0; i < lines.size(); ++i)
      lines[i] = QString::number(i + 1) + QStringLiteral("  ") + lines[i];
  }
  return lines.join(u'\n');
}

QColor ColorAt(const QTextDocument& document, qsizetype position) {
  QTextCursor cursor(const_cast<QTextDocument*>(&document));
  cursor.setPosition(static_cast<int>(position + 1));
  return cursor.charFormat().foreground().color();
}

// The running dialog in direct mode for C++.
struct PreviewRun : RunningDialog {
  PreviewRun() {
    Click(ControlId::ModeDirect);
    Find<QComboBox>(ControlId::SourceType)->setCurrentIndex(1);
  }
  void Convert(MarkupDialect dialect, bool line_numbers) {
    switch (dialect) {
      case MarkupDialect::HTML:
        Click(ControlId::DialectHtml);
        break;
      case MarkupDialect::UBB:
        Click(ControlId::DialectUbb);
        break;
    }
    auto* line_numbers_button = Find<tintra::CHoverButton>(ControlId::LineNumbers);
    if ((line_numbers_button->GetCheck() == 1) != line_numbers) ClickControl(line_numbers_button);
    QApplication::clipboard()->setText(kSource);
    Box()->setFocus();
    QTest::keyClick(Box(), Qt::Key_V, Qt::ControlModifier);
    Click(ControlId::Convert);
  }
  QString Shown() { return Blanked(Preview()->View()->toPlainText()); }
};

}  // namespace

class PreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void ReaderSeesWhatBrowsersAndForumsShow_data() {
    QTest::addColumn<MarkupDialect>("dialect");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("seen");
    const auto ubb = [](const char* name, const QString& markup, const QString& seen) {
      QTest::newRow(name) << MarkupDialect::UBB << markup << seen;
    };
    const auto html = [](const char* name, const QString& markup, const QString& seen) {
      QTest::newRow(name) << MarkupDialect::HTML << markup << seen;
    };
    ubb("ubb colour run", "[color=#0000FF]int[/color] x;", "{#0000ff|int} x;");
    ubb("ubb inert brackets", "a[[b][/b]i] [[b][/b]b]x[[b][/b]/color]", "a[i] [b]x[/color]");
    ubb("ubb bold", "[b]x[/b]y", "*x*y");
    ubb("ubb every line end", "a\rb\nc\r\nd\r\r", "a\nb\nc\nd\n\n");
    ubb("ubb blanks and tabs kept", "  a  \tb ", "  a  \tb ");
    ubb("ubb run over lines", "[color=#008000]/* a\rb */[/color]c", "{#008000|/* a\nb */}c");
    ubb("ubb number inside a comment", "[color=#008000]/*\r[color=#808080]2[/color]  */[/color]",
        "{#008000|/*\n}{#808080|2}{#008000|  */}");
    ubb("ubb closing tag with nothing open", "[/color]x[/b]", "[/color]x[/b]");
    ubb("ubb tag that is no colour", "[color=nonsense]x[/color]", "[color=nonsense]x[/color]");
    ubb("ubb tags it does not write", "[i]x[/i][url]y[/url]", "[i]x[/i][url]y[/url]");
    ubb("ubb bracket at the end", "a[", "a[");
    ubb("ubb html is text", "&lt;<br>&amp;", "&lt;<br>&amp;");
    html("html run and line", "<font color=#0000FF>int</font>&nbsp;x;<br>\n&nbsp;&nbsp;y",
         "{#0000ff|int}\u00A0x;\n\u00A0\u00A0y");
    html("html entities", "&lt;&gt;&amp;&quot;&#91;&#x41;&nbsp;", "<>&\"[A\u00A0");
    html("html ampersands that start none", "a & b &copy x&foo; &#0; &",
         "a & b &copy x&foo; &#0; &");
    html("html white space collapses", "a  \r\n\tb<br>\r\n  c \r\n", "a b\nc");
    html("html raw line ends are blanks", "x\r\n\r\ny", "x y");
    html("html lone angle bracket", "a < b <3", "a < b <3");
    html("html unknown tags vanish", "<b>x</b><p>", "x");
    html("html number inside a comment",
         "<font color=#008000>/*<br><font color=#808080>2</font>&nbsp;*/</font>",
         "{#008000|/*\n}{#808080|2}{#008000|\u00A0*/}");
    html("html quoted colour", "<font color=\"#FF00FF\">s</font>", "{#ff00ff|s}");
    html("html brackets are text", "a[i] [b]", "a[i] [b]");
  }
  void ReaderSeesWhatBrowsersAndForumsShow() {
    QFETCH(MarkupDialect, dialect);
    QFETCH(QString, markup);
    QFETCH(QString, seen);
    QCOMPARE(Describe(tintra::ReadMarkup(markup, dialect)), seen);
  }

  // Any text at all, cut anywhere: a forum post read in two parts reads as in one, and no cut
  // of the preview splits a CR LF or a character.
  void AnyMarkupReadsTheSameInPartsAndCutsSafely() {
    std::mt19937 random(20261224);
    const QStringList pieces =
        QString(QStringLiteral("[|]|/|=|#|c|o|l|r|b|0|F|<|>|&|;|n|s|p| |\r|\n|\t|😀|a")).split(u'|');
    for (int round = 0; round < 3000; ++round) {
      QString markup;
      const auto below = [&random](qsizetype count) {
        return static_cast<qsizetype>(random() % static_cast<std::uint64_t>(count));
      };
      for (qsizetype i = below(40); i > 0; --i) markup += pieces[below(pieces.size())];
      const qsizetype cut = markup.isEmpty() ? 0 : below(markup.size() + 1);
      QString whole;
      QString parts;
      for (const auto& run : tintra::ReadMarkup(markup, MarkupDialect::UBB)) whole += run.text;
      for (const auto& part : {std::pair{qsizetype{0}, cut}, std::pair{cut, markup.size()}}) {
        for (const auto& run :
             tintra::ReadMarkup(markup, MarkupDialect::UBB, part.first, part.second))
          parts += run.text;
      }
      QCOMPARE(parts, whole);
      tintra::ReadMarkup(markup, MarkupDialect::HTML, cut, markup.size());
      const qsizetype limit = 1 + random() % 30;
      const qsizetype shown = tintra::PreviewedLength(markup, limit);
      QVERIFY(markup.size() <= limit ? shown == markup.size() : shown <= limit);
      if (shown > 0 && shown < markup.size()) {
        QVERIFY2(!markup[shown].isLowSurrogate(), qPrintable(markup));
        QVERIFY2(markup[shown - 1] != u'\r' || markup[shown] != u'\n', qPrintable(markup));
      }
    }
  }

  void PartOfTheMarkupKeepsTheColourItStartsIn_data() {
    QTest::addColumn<MarkupDialect>("dialect");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("seen");
    const QString ubb = QStringLiteral("[color=#008000]// ab[/color]\rcd");
    QTest::newRow("ubb inside a run") << MarkupDialect::UBB << ubb << 18 << 22 << "{#008000|ab}";
    QTest::newRow("ubb over its end") << MarkupDialect::UBB << ubb << 19 << 30 << "{#008000|b}\nc";
    QTest::newRow("ubb tag cut by the start")
        << MarkupDialect::UBB << ubb << 3 << 16 << "{#008000|/}";
    const QString html = QStringLiteral("<font color=#008000>//&nbsp;a b</font><br>\nc");
    QTest::newRow("html inside a run")
        << MarkupDialect::HTML << html << 22 << 29 << "{#008000|\u00A0a}";
    QTest::newRow("html blank at the start")
        << MarkupDialect::HTML << html << 29 << 45 << "{#008000| b}\nc";
  }
  void PartOfTheMarkupKeepsTheColourItStartsIn() {
    QFETCH(MarkupDialect, dialect);
    QFETCH(QString, markup);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, seen);
    QCOMPARE(Describe(tintra::ReadMarkup(markup, dialect, from, to)), seen);
  }

  void LongMarkupIsCutAtASafePlace_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("shown");
    QTest::newRow("fits") << "abc" << 3 << 3;
    QTest::newRow("after the last lf") << "ab\ncd\nef" << 7 << 6;
    QTest::newRow("never inside cr lf") << "ab\r\ncd\r\nef" << 7 << 4;
    QTest::newRow("after a lone cr") << "a\rb\rcc" << 5 << 4;
    QTest::newRow("after the last br") << "x<br>y<br>zzzz" << 9 << 5;
    QTest::newRow("one line, before a tag") << "aaaa<font color=#000000>b" << 10 << 4;
    QTest::newRow("one line, before an entity") << "aa&nbsp;bb" << 5 << 2;
    QTest::newRow("one line, before a ubb tag") << "ab[color=#0000FF]x" << 6 << 2;
    QTest::newRow("one line, closed tags stay") << "<b>xyzw" << 5 << 5;
    QTest::newRow("one line, cr lf at the cut") << "abc\r\nd" << 4 << 3;
    QTest::newRow("one line, whole character") << QStringLiteral("ab😀cd") << 3 << 2;
  }
  void LongMarkupIsCutAtASafePlace() {
    QFETCH(QString, markup);
    QFETCH(int, limit);
    QFETCH(int, shown);
    QCOMPARE(tintra::PreviewedLength(markup, limit), shown);
  }

  void PreviewStandsWhereItHidesLeastOfTheDialog_data() {
    QTest::addColumn<QRect>("dialog");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("placed");
    const QSize size(600, 400);
    QTest::newRow("room on the right")
        << QRect(100, 50, 480, 400) << size << QRect(0, 0, 1920, 1080) << QRect(588, 50, 600, 400);
    QTest::newRow("room on the left only")
        << QRect(1300, 50, 480, 400) << size << QRect(0, 0, 1920, 1080) << QRect(692, 50, 600, 400);
    QTest::newRow("room below only")
        << QRect(0, 0, 1280, 400) << size << QRect(0, 0, 1280, 1024) << QRect(0, 408, 600, 400);
    // The dialog centred on a screen 1280 pixels wide: narrower on the right, over none of it.
    QTest::newRow("1280 wide, centred") << QRect(320, 260, 640, 504) << QSize(800, 504)
                                        << QRect(0, 0, 1280, 1024) << QRect(968, 260, 312, 504);
    QTest::newRow("too narrow either side: covers least")
        << QRect(160, 100, 480, 400) << size << QRect(0, 0, 800, 600) << QRect(200, 200, 600, 400);
    QTest::newRow("second screen") << QRect(2000, 0, 480, 400) << size << QRect(1920, 0, 1920, 1080)
                                   << QRect(2488, 0, 600, 400);
    QTest::newRow("taller than the screen") << QRect(100, 50, 480, 400) << QSize(600, 800)
                                            << QRect(0, 0, 1920, 600) << QRect(588, 0, 600, 600);
    QTest::newRow("screen smaller than the window")
        << QRect(0, 0, 480, 400) << size << QRect(0, 0, 500, 400) << QRect(0, 0, 500, 400);
  }
  void PreviewStandsWhereItHidesLeastOfTheDialog() {
    QFETCH(QRect, dialog);
    QFETCH(QSize, size);
    QFETCH(QRect, screen);
    QFETCH(QRect, placed);
    QCOMPARE(tintra::PlaceBeside(dialog, size, screen, 280), placed);
  }

  // F5 shows the preview and the keyboard stays with the dialog: its mnemonics still work.
  // Escape in the preview, once the user has clicked into it, closes only the preview.
  void PreviewLeavesTheKeyboardWithTheDialog() {
    PreviewRun run;
    run.Convert(MarkupDialect::HTML, false);
    QWindow* dialog_window = run.dialog->windowHandle();
    QTRY_COMPARE(QGuiApplication::focusWindow(), dialog_window);

    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_F5);
    QVERIFY(run.Preview()->isVisible());
    QTRY_COMPARE(QGuiApplication::focusWindow(), dialog_window);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_U, Qt::AltModifier);
    QTRY_VERIFY(run.Find<QRadioButton>(ControlId::DialectUbb)->isChecked());
    // Converting again updates the open preview; the keyboard stays where it was.
    run.Click(ControlId::Convert);
    QTRY_COMPARE(QGuiApplication::focusWindow(), dialog_window);

    // Where the window system gives the preview the keyboard all the same (Wayland), or the user
    // clicks into it, the dialog's keys still reach the dialog.
    run.Preview()->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), run.Preview()->windowHandle());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(run.Find<QRadioButton>(ControlId::DialectHtml)->isChecked());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    QVERIFY(!run.Preview()->isVisible());
    QVERIFY(run.dialog->isVisible());
    QTRY_COMPARE(QGuiApplication::focusWindow(), dialog_window);
  }

  // The size the user gives the preview is kept for its next opening in the run.
  void PreviewKeepsItsSizeWithinARun() {
    PreviewRun run;
    QTest::keyClick(run.dialog.get(), Qt::Key_F5);
    const QSize first = run.Preview()->size();
    const QSize chosen = first - QSize(40, 30);
    run.Preview()->resize(chosen);
    run.Preview()->close();
    QTest::keyClick(run.dialog.get(), Qt::Key_F5);
    QCOMPARE(run.Preview()->size(), chosen);
  }

  void CopiesCarryTheMarkupAndItsRichText_data() {
    QTest::addColumn<MarkupDialect>("dialect");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");  // document positions; -1 for all
    QTest::addColumn<QString>("seen");
    QTest::addColumn<QString>("coloured");  // the first character of the keyword
    const QString html = QStringLiteral(
        "<font color=#0000FF>int</font>&nbsp;a&nbsp;&lt;&nbsp;b;&nbsp;<font "
        "color=#008000>//&nbsp;中文</font><br>\n&nbsp;&nbsp;&nbsp;&nbsp;x&nbsp;&amp;&amp;"
        "&nbsp;y;");
    const QString ubb = QStringLiteral(
        "[color=#0000FF]int[/color] a[[b][/b]i] < b; [color=#008000]// 中文[/color]\r\n"
        "    x && y;");
    QTest::newRow("html, all") << MarkupDialect::HTML << html << 0 << -1
                               << "int a < b; // 中文\n    x && y;"
                               << "int";
    QTest::newRow("ubb, all") << MarkupDialect::UBB << ubb << 0 << -1
                              << "int a[i] < b; // 中文\n    x && y;"
                              << "int";
    // From inside the keyword into the second line: the comment keeps its colour.
    QTest::newRow("ubb, part") << MarkupDialect::UBB << ubb << 16
                               << static_cast<int>(ubb.indexOf(u'\r') + 1 + 2)
                               << "nt a[i] < b; // 中文\n  "
                               << "nt";
  }
  void CopiesCarryTheMarkupAndItsRichText() {
    QFETCH(MarkupDialect, dialect);
    QFETCH(QString, markup);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, seen);
    QFETCH(QString, coloured);
    CDirectTextEdit edit;
    edit.SetCodePageText(tintra::ToCodePage(markup));
    edit.SetMarkupDialect(dialect);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to < 0 ? edit.document()->characterCount() - 1 : to,
                       QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QApplication::clipboard()->clear();
    edit.copy();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    QVERIFY(mime->hasHtml());
    // The plain form is the markup itself, byte for byte.
    const QString plain = mime->text();
    if (to < 0) {
      QCOMPARE(tintra::ToCodePage(plain), tintra::ToCodePage(markup));
    } else {
      QCOMPARE(plain, markup.mid(from, to - from + 1));  // a CR LF is one position in the box
    }
    QTextDocument rich;
    rich.setHtml(mime->html());
    QCOMPARE(Blanked(rich.toPlainText()), seen);
    QCOMPARE(ColorAt(rich, rich.toPlainText().indexOf(coloured)), QColor(0, 0, 255));
    QCOMPARE(ColorAt(rich, rich.toPlainText().indexOf(u"//")), QColor(0, 128, 0));
    QTextCursor start(&rich);
    start.setPosition(1);
    QVERIFY2(start.charFormat().fontFixedPitch() ||
                 start.charFormat().fontFamilies().toStringList().contains(u"monospace"),
             qPrintable(mime->html()));
  }

  void OnlyUnchangedMarkupIsCopiedAsRichText() {
    CDirectTextEdit edit;
    edit.SetCodePageText("[color=#0000FF]int[/color]");
    edit.selectAll();
    edit.copy();
    QVERIFY(!QApplication::clipboard()->mimeData()->hasHtml());  // typed or placeholder text
    edit.SetMarkupDialect(MarkupDialect::UBB);
    edit.copy();
    QVERIFY(QApplication::clipboard()->mimeData()->hasHtml());
    edit.moveCursor(QTextCursor::End);
    edit.insertPlainText(QStringLiteral(" x"));
    edit.selectAll();
    edit.copy();
    QVERIFY(!QApplication::clipboard()->mimeData()->hasHtml());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("[color=#0000FF]int[/color] x"));
    edit.SetCodePageText("next");  // the next text is no markup until it is said to be
    edit.selectAll();
    edit.copy();
    QVERIFY(!QApplication::clipboard()->mimeData()->hasHtml());
  }

  void PreviewShowsTheSourceAsTheReaderSeesIt_data() {
    QTest::addColumn<MarkupDialect>("dialect");
    QTest::addColumn<bool>("line_numbers");
    QTest::newRow("html") << MarkupDialect::HTML << false;
    QTest::newRow("html, line numbers") << MarkupDialect::HTML << true;
    QTest::newRow("ubb") << MarkupDialect::UBB << false;
    QTest::newRow("ubb, line numbers") << MarkupDialect::UBB << true;
  }
  void PreviewShowsTheSourceAsTheReaderSeesIt() {
    QFETCH(MarkupDialect, dialect);
    QFETCH(bool, line_numbers);
    PreviewRun run;
    run.Convert(dialect, line_numbers);
    QTest::keyClick(run.dialog.get(), Qt::Key_F5);
    QVERIFY(run.Preview()->isVisible());
    QCOMPARE(run.Preview()->windowTitle(), QStringLiteral("预览 - Tintra代码着色器"));
    QCOMPARE(run.Shown(), SeenSource(line_numbers));
    const QTextDocument& shown = *run.Preview()->View()->document();
    QCOMPARE(ColorAt(shown, run.Shown().indexOf(u"return")), QColor(0, 0, 255));
    QCOMPARE(ColorAt(shown, run.Shown().indexOf(u"// 中文")), QColor(0, 128, 0));
    QCOMPARE(ColorAt(shown, run.Shown().indexOf(u"\"x")), QColor(255, 0, 255));
    QVERIFY(!run.Preview()->LeftOutNote()->isVisible());
    QVERIFY(run.dialog->screen()->availableGeometry().contains(run.Preview()->frameGeometry()));
  }

  void PreviewFollowsEveryConversionWhileOpen() {
    PreviewRun run;
    // Opened from the context menu before any conversion: nothing to show yet.
    QTimer::singleShot(0, [] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu != nullptr);
      for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("预览(&P)\tF5")) action->trigger();
      }
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            run.dialog->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(run.dialog.get(), &event);
    QVERIFY(run.Preview()->isVisible());
    QCOMPARE(run.Shown(), QString());

    run.Convert(MarkupDialect::HTML, false);
    QCOMPARE(run.Shown(), SeenSource(false));
    run.Convert(MarkupDialect::UBB, true);
    QCOMPARE(run.Shown(), SeenSource(true));
    // Closed, it still takes the next conversion and shows it when opened again.
    run.Preview()->close();
    run.Convert(MarkupDialect::HTML, true);
    QTest::keyClick(run.dialog.get(), Qt::Key_F5);
    QCOMPARE(run.Shown(), SeenSource(true));
  }

  void LargeMarkupShowsItsFirstPartAndSaysWhatIsLeftOut_data() {
    QTest::addColumn<MarkupDialect>("dialect");
    QTest::addColumn<QString>("line");
    QTest::newRow("html") << MarkupDialect::HTML << "<font color=#0000FF>int</font>&nbsp;x;<br>";
    QTest::newRow("ubb") << MarkupDialect::UBB << "[color=#0000FF]int[/color] x;\r";
  }
  void LargeMarkupShowsItsFirstPartAndSaysWhatIsLeftOut() {
    QFETCH(MarkupDialect, dialect);
    QFETCH(QString, line);
    const qsizetype lines = tintra::kLongestPreview / line.size() + 100;
    const QString markup = line.repeated(lines);
    QWidget owner;
    CPreviewWnd preview(&owner);
    preview.ShowMarkup(markup, dialect);
    preview.Open();
    const qsizetype shown_lines = tintra::kLongestPreview / line.size();
    QString text = Blanked(preview.View()->toPlainText());
    if (text.endsWith(u'\n')) text.chop(1);  // HTML shows the empty line after the last break
    const QStringList shown = text.split(u'\n');
    QCOMPARE(shown.size(), shown_lines);
    QCOMPARE(shown.first(), QStringLiteral("int x;"));
    QCOMPARE(shown[shown_lines - 1], QStringLiteral("int x;"));
    QVERIFY(preview.LeftOutNote()->isVisible());
    QCOMPARE(preview.LeftOutNote()->text(),
             tintra::FromUtf8(tintra::text::PreviewLeftOut(
                 shown_lines * line.size(), markup.size() - shown_lines * line.size())));
  }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
