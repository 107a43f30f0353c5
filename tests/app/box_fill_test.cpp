// A big text comes into the large edit box in pieces, the first at once and the rest from the
// event loop. Whatever the user or the dialog does meanwhile acts on the whole text, and the
// box ends up as if it had taken the text in one go: the same lines, the same copies, nothing
// to undo, unmodified.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include "app/edit_box/direct_text_edit.h"
#include "app/edit_box/shown_lines.h"
#include "app/edit_box/text_pieces.h"
#include "app/text_edge.h"

using tintra::CDirectTextEdit;

namespace {

// Lines of markup with every line end the box knows, `lines` of them: LF after "<br>", a lone CR
// (UBB), CR LF, and empty lines among them.
QString MixedLines(int lines, const QString& tag) {
  static const QString kEnds[] = {QStringLiteral("<br>\n"), QStringLiteral("\r"),
                                  QStringLiteral("\r\n"), QStringLiteral("\r\n\r\n")};
  QString text;
  for (int line = 0; line < lines; ++line) {
    text += QStringLiteral("<font color=#0000FF>int</font> %1%2 = 中文;").arg(tag).arg(line);
    text += kEnds[line % 4];
  }
  return text;
}

// HTML with line numbers: the whole markup is one line, shown in many short ones.
QString OneLineWithBreaks(int lines) {
  QString text;
  for (int line = 1; line <= lines; ++line)
    text += QStringLiteral("<font color=#808080>%1</font>&nbsp;x<br>").arg(line);
  return text + QStringLiteral("end");
}

// One line far longer than a shown line, many times over: shown in pieces cut by length alone.
QString LongLinesWithoutBreaks(int lines) {
  QString text;
  for (int line = 0; line < lines; ++line)
    text += QString(3 * tintra::kLongestShownLine + line, QChar(u'a' + line % 26)) + u'\n';
  return text;
}

// The text as the box gives it to a conversion: every line end CR LF.
std::string WithCrLf(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return tintra::ToCodePage(text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

// The document's text when it takes the shown text in one go.
QString DocumentTextTakenAtOnce(const QString& text) {
  QTextDocument document;
  document.setPlainText(tintra::LayOutForShowing(text).text);
  return document.toRawText();
}

void RunFill(CDirectTextEdit& box) {
  while (box.IsFilling()) QCoreApplication::processEvents();
}

QString CopiedText(CDirectTextEdit& box) {
  QApplication::clipboard()->clear();
  box.copy();
  return QApplication::clipboard()->text();
}

bool SelectsAll(const CDirectTextEdit& box) {
  const QTextCursor cursor = box.textCursor();
  return cursor.selectionStart() == 0 &&
         cursor.selectionEnd() == box.document()->characterCount() - 1;
}

// The first line in view that has text: every such line of the test texts is different.
QString TopLineInView(const CDirectTextEdit& box) {
  QTextBlock block = box.cursorForPosition(QPoint(2, 2)).block();
  while (block.isValid() && block.text().isEmpty()) block = block.next();
  return block.text();
}

// The box in a window of its own beside a line edit, so that the focus can go to and fro.
struct Window {
  QWidget window;
  QLineEdit* other = new QLineEdit(&window);
  CDirectTextEdit* box = new CDirectTextEdit(&window);

  Window() {
    box->setGeometry(0, 30, 400, 200);
    window.resize(400, 240);
    window.show();
  }
};

}  // namespace

class BoxFillTest : public QObject {
  Q_OBJECT

 private slots:
  void PiecesEndOnlyWhereALineEnds() {
    // A CR LF is never cut in two, and every piece but the last ends after a line end.
    const QString text = MixedLines(3 * tintra::kPieceLines, QStringLiteral("v"));
    qsizetype pieces = 0;
    for (qsizetype from = 0; from < text.size(); ++pieces) {
      const qsizetype to = tintra::PieceEnd(text, from);
      QVERIFY(to > from);
      if (to < text.size())
        QVERIFY(text[to - 1] == u'\n' || (text[to - 1] == u'\r' && text[to] != u'\n'));
      from = to;
    }
    QVERIFY(pieces > 1);
    for (qsizetype to = text.size(); to > 0;) {
      const qsizetype from = tintra::PieceStart(text, to);
      QVERIFY(from < to);
      if (from > 0)
        QVERIFY(text[from - 1] == u'\n' || (text[from - 1] == u'\r' && text[from] != u'\n'));
      to = from;
    }
  }

  void AFilledTextIsTheTextTakenAtOnce_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("mixed line ends") << MixedLines(3 * tintra::kPieceLines, QStringLiteral("v"));
    QTest::newRow("one line with breaks") << OneLineWithBreaks(3 * tintra::kPieceLines);
    QTest::newRow("long lines") << LongLinesWithoutBreaks(70);
    QTest::newRow("ends in a line end") << MixedLines(3 * tintra::kPieceLines + 1, QString());
    // Marks of continued lines on either side of many CR LF, which take one document position.
    QTest::newRow("continued lines and CR LF")
        << OneLineWithBreaks(2 * tintra::kPieceLines) + QStringLiteral("\r\n") +
               MixedLines(2 * tintra::kPieceLines, QStringLiteral("c")) +
               OneLineWithBreaks(2 * tintra::kPieceLines);
  }
  // After the event loop has run, and also when the end was asked for first (select all).
  void AFilledTextIsTheTextTakenAtOnce() {
    QFETCH(QString, text);
    for (const bool end_first : {false, true}) {
      CDirectTextEdit box;
      box.SetOriginalText(text);
      QVERIFY(box.IsFilling());
      if (end_first) box.selectAll();
      RunFill(box);
      QCOMPARE(box.document()->toRawText(), DocumentTextTakenAtOnce(text));
      // What a conversion reads and what a copy takes depend on the marks of continued lines.
      QCOMPARE(box.CodePageText(), WithCrLf(text));
      box.selectAll();
      QCOMPARE(CopiedText(box), text);
    }
  }

  void WholeTextForEveryReaderDuringAFill_data() {
    QTest::addColumn<int>("reader");
    QTest::newRow("conversion reads") << 0;
    QTest::newRow("copy of all") << 1;
    QTest::newRow("key press") << 2;
    QTest::newRow("mouse press") << 3;
  }
  void WholeTextForEveryReaderDuringAFill() {
    QFETCH(int, reader);
    const QString text = MixedLines(3 * tintra::kPieceLines, QStringLiteral("w"));
    CDirectTextEdit box;
    box.resize(400, 200);
    box.show();
    box.SetOriginalText(text);
    QVERIFY(box.IsFilling());
    switch (reader) {
      case 0:
        QCOMPARE(box.CodePageText(), WithCrLf(text));
        break;
      case 1:
        box.selectAll();
        QCOMPARE(CopiedText(box), text);
        break;
      case 2:
        // Ctrl+End takes the caret to the end of the whole text, where the user types.
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&box, QStringLiteral("!"));
        QCOMPARE(box.CodePageText(), WithCrLf(text + u'!'));
        break;
      case 3:
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(box.document()->toRawText(), DocumentTextTakenAtOnce(text));
        break;
    }
    QVERIFY(!box.IsFilling());
  }

  // The keys the box passes on, Escape that ends the dialog and Tab that leaves the box, act at
  // once: they do not wait for the rest of a big text (seconds for a file of 50 MB), and the
  // rest still comes in as it would have.
  void KeysTheBoxPassesOnDoNotWaitForTheFill_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Escape") << int{Qt::Key_Escape} << int{Qt::NoModifier};
    QTest::newRow("Tab") << int{Qt::Key_Tab} << int{Qt::NoModifier};
    QTest::newRow("Shift+Tab") << int{Qt::Key_Backtab} << int{Qt::ShiftModifier};
  }
  void KeysTheBoxPassesOnDoNotWaitForTheFill() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QDialog dialog;
    auto* other = new QLineEdit(&dialog);
    auto* box = new CDirectTextEdit(&dialog);
    box->setTabChangesFocus(true);
    box->setGeometry(0, 30, 400, 200);
    dialog.resize(400, 240);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    box->setFocus();
    const QString text = MixedLines(3 * tintra::kPieceLines, QStringLiteral("k"));
    box->SetOriginalText(text);
    QSignalSpy rejected(&dialog, &QDialog::rejected);

    QTest::keyClick(box, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));

    QVERIFY(box->IsFilling());
    if (key == Qt::Key_Escape) {
      QCOMPARE(rejected.count(), 1);
    } else {
      QVERIFY(other->hasFocus());
    }
    RunFill(*box);
    QCOMPARE(box->document()->toRawText(), DocumentTextTakenAtOnce(text));
    QCOMPARE(box->CodePageText(), WithCrLf(text));
  }

  // Convert hands the markup to the box and gives it the focus, which selects all of it and
  // shows the caret at its end: that is what the user sees at once, and it stays so.
  void FocusSelectsTheWholeTextAndShowsItsEnd() {
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.window));
    window.other->setFocus();
    const QString text = MixedLines(3 * tintra::kPieceLines, QStringLiteral("f"));
    window.box->SetOriginalText(text);
    window.box->setFocus(Qt::TabFocusReason);
    QVERIFY(window.box->IsFilling());
    const QString last_line = QStringLiteral(" f%1 ").arg(3 * tintra::kPieceLines - 1);
    QVERIFY(window.box->document()->toPlainText().contains(last_line));
    QVERIFY(window.box->viewport()->rect().contains(window.box->cursorRect().center()));
    RunFill(*window.box);
    QVERIFY(SelectsAll(*window.box));
    QVERIFY(window.box->viewport()->rect().contains(window.box->cursorRect().center()));
    QCOMPARE(window.box->textCursor().selectedText(),
             DocumentTextTakenAtOnce(text).replace(u'\n', QChar::ParagraphSeparator));
    QCOMPARE(CopiedText(*window.box), text);
  }

  // Lines that come in above the view leave the lines the user scrolled to in view.
  void LinesComingInAboveKeepTheViewWhereTheUserScrolled() {
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.window));
    window.box->SetOriginalText(MixedLines(3 * tintra::kPieceLines, QStringLiteral("s")));
    window.box->selectAll();
    QScrollBar* bar = window.box->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const QString top_line = TopLineInView(*window.box);
    RunFill(*window.box);
    QCOMPARE(TopLineInView(*window.box), top_line);
    QVERIFY(SelectsAll(*window.box));
  }

  void ANewTextReplacesTheFillInProgress_data() {
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("end_first");
    const QString big = MixedLines(3 * tintra::kPieceLines, QStringLiteral("second"));
    QTest::newRow("big") << big << false;
    QTest::newRow("big, end first") << big << true;
    QTest::newRow("small") << QStringLiteral("one\r\ntwo") << false;
    QTest::newRow("empty") << QString() << true;
  }
  void ANewTextReplacesTheFillInProgress() {
    QFETCH(QString, second);
    QFETCH(bool, end_first);
    CDirectTextEdit box;
    box.SetOriginalText(MixedLines(3 * tintra::kPieceLines, QStringLiteral("first")));
    if (end_first) box.selectAll();
    QCoreApplication::processEvents();
    QVERIFY(box.IsFilling());
    box.SetOriginalText(second);
    RunFill(box);
    // Some turns of the event loop more: no piece of the first text is still on its way.
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    QCOMPARE(box.document()->toRawText(), DocumentTextTakenAtOnce(second));
    QCOMPARE(box.CodePageText(), WithCrLf(second));
  }

  void NothingToUndoAndUnmodifiedAfterEveryPiece() {
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.window));
    const QString text = OneLineWithBreaks(3 * tintra::kPieceLines);
    window.box->SetOriginalText(text);
    int pieces = 0;
    while (window.box->IsFilling()) {
      QVERIFY(!window.box->document()->isModified());
      QVERIFY(!window.box->document()->isUndoAvailable());
      QCoreApplication::processEvents();
      ++pieces;
    }
    QVERIFY(pieces > 1);
    QVERIFY(!window.box->document()->isModified());
    QVERIFY(!window.box->document()->isUndoAvailable());
    // The user's own edits can be undone as ever, back to the whole text.
    QTest::keyClick(window.box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(window.box, QStringLiteral("xyz"));
    QVERIFY(window.box->document()->isModified());
    while (window.box->document()->isUndoAvailable()) window.box->undo();
    QCOMPARE(window.box->CodePageText(), WithCrLf(text));
  }
};

QTEST_MAIN(BoxFillTest)
#include "box_fill_test.moc"
