// Text at the toolkit's edge: the large edit box's text reaches the engine as GB18030 bytes with
// CR LF line breaks, markup comes back with each of its lines shown on its own line, and a copy
// of the unchanged box gives back the markup exactly, line ends included.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QtTest>
#include <random>

#include "app/edit_box/direct_text_edit.h"
#include "app/edit_box/shown_lines.h"
#include "app/text_edge.h"

using tintra::CDirectTextEdit;

namespace {

// "中文" in GB2312, "€" (outside GB2312) in GB18030's two-byte form, "😀" in its four-byte form.
const std::string kChineseGb = "\xD6\xD0\xCE\xC4";
const std::string kEuroGb = "\xA2\xE3";
const std::string kEmojiGb = "\x94\x39\xFC\x36";
const std::string kNoBreakSpaceGb = "\x81\x30\x84\x32";

// Short texts from pieces that matter to the converter: ASCII of every class (bytes that stand
// alone, digits and letters that can be trailing bytes), lead and trailing bytes, bytes that are
// never valid, line ends; seeded, so a failure repeats.
template <typename Unit>
std::vector<std::basic_string<Unit>> RandomTexts(std::initializer_list<Unit> alphabet) {
  std::mt19937 random(20240611);
  const std::vector<Unit> units(alphabet);
  std::vector<std::basic_string<Unit>> texts;
  for (int i = 0; i < 20000; ++i) {
    std::basic_string<Unit> text(random() % 24, Unit{});
    for (Unit& unit : text) unit = units[random() % units.size()];
    texts.push_back(text);
  }
  return texts;
}

QString CopiedText(CDirectTextEdit& edit) {
  QApplication::clipboard()->clear();
  edit.copy();
  return QApplication::clipboard()->text();
}

}  // namespace

class TextEdgeTest : public QObject {
  Q_OBJECT

 private slots:
  void CodePageRoundTripsEveryCharacter() {
    const QString text = QStringLiteral("中文 € 😀 a\u00A0b");
    const std::string bytes = tintra::ToCodePage(text);
    QCOMPARE(bytes, kChineseGb + " " + kEuroGb + " " + kEmojiGb + " a" + kNoBreakSpaceGb + "b");
    QCOMPARE(tintra::FromCodePage(bytes), text);
  }

  // The converter sees only the stretches around non-ASCII text; the result must be that of one
  // pass of the converter over the whole text, for any bytes at all.
  void DecodingEqualsOnePassOfTheConverter() {
    const auto texts =
        RandomTexts<char>({'\0', ' ', '\r', '\n', '0', '9', ':', '?', '@', 'a', '~', '\x7F', '\x80',
                           '\x81', '\x84', '\xA1', '\xD6', '\xFE', '\xFF'});
    for (const std::string& bytes : texts) {
      QStringDecoder one_pass("GB18030");
      const QString expected = one_pass.decode(QByteArrayView(bytes.data(), bytes.size()));
      QCOMPARE(tintra::FromCodePage(bytes), expected);
    }
  }

  void EncodingEqualsOnePassOfTheConverter() {
    const auto texts = RandomTexts<char16_t>({u'a', u' ', u'\r', u'0', 0x80, 0xA0, 0x4E2D, 0x20AC,
                                              0xD83D, 0xDE00, 0x2028, 0x2029, 0xFFFF});
    for (const std::u16string& units : texts) {
      const QString text = QString::fromUtf16(units.data(), units.size());
      QStringEncoder one_pass("GB18030");
      QCOMPARE(tintra::ToCodePage(text), QByteArray(one_pass.encode(text)).toStdString());
      QString lines = text;
      lines.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
      lines.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
      QStringEncoder lines_pass("GB18030");
      QCOMPARE(tintra::DocumentTextToCodePage(text),
               QByteArray(lines_pass.encode(lines)).toStdString());
    }
  }

  void TypedLinesReachTheEngineJoinedByCrLf() {
    CDirectTextEdit edit;
    edit.setPlainText(QStringLiteral("int a;\n中文\n\nend"));
    QCOMPARE(edit.CodePageText(), "int a;\r\n" + kChineseGb + "\r\n\r\nend");
  }

  void PastedLineEndsOfEveryKindBecomeCrLf() {
    CDirectTextEdit edit;
    edit.insertPlainText(QStringLiteral("a\r\nb\rc\nd"));
    QCOMPARE(edit.CodePageText(), std::string("a\r\nb\r\nc\r\nd"));
  }

  void SoftLineBreaksAndNoBreakSpacesSurvive() {
    CDirectTextEdit edit;
    edit.setPlainText(QStringLiteral("a\u2028b\u00A0c"));
    QCOMPARE(edit.CodePageText(), "a\r\nb" + kNoBreakSpaceGb + "c");
  }

  void EmptyBoxGivesEmptyText() {
    CDirectTextEdit edit;
    QCOMPARE(edit.CodePageText(), std::string());
  }

  void EveryMarkupLineShowsOnItsOwnLine() {
    CDirectTextEdit edit;
    // HTML breaks end in LF, UBB breaks are a lone CR, a switched-off <br> leaves CR LF.
    edit.SetCodePageText("one<br>\ntwo\rthree\r\nfour");
    QCOMPARE(edit.blockCount(), 4);
    QCOMPARE(edit.document()->findBlockByNumber(0).text(), QStringLiteral("one<br>"));
    QCOMPARE(edit.document()->findBlockByNumber(1).text(), QStringLiteral("two"));
    QCOMPARE(edit.document()->findBlockByNumber(3).text(), QStringLiteral("four"));
  }

  void CopyOfTheWholeUnchangedBoxIsTheExactMarkup() {
    CDirectTextEdit edit;
    const std::string markup = "[color=#0000FF]int[/color] x;\r" + kChineseGb +
                               "<br>\n\r\n&nbsp;\u00A0\r\n" + kEmojiGb + "\r\n";
    edit.SetCodePageText(markup);
    edit.selectAll();
    QCOMPARE(tintra::ToCodePage(CopiedText(edit)), markup);
  }

  void CopyOfPartOfTheUnchangedBoxKeepsItsLineEnds() {
    CDirectTextEdit edit;
    edit.SetCodePageText("ab\r\ncd\nef\r\ngh");
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(1);                            // after "a"
    cursor.setPosition(10, QTextCursor::KeepAnchor);  // before "h"
    edit.setTextCursor(cursor);
    QCOMPARE(CopiedText(edit), QStringLiteral("b\r\ncd\nef\r\ng"));
  }

  void CopyOfAnEditedBoxFollowsWhatItShows() {
    CDirectTextEdit edit;
    edit.SetCodePageText("ab\r\ncd");
    edit.moveCursor(QTextCursor::End);
    edit.insertPlainText(QStringLiteral("!"));
    edit.selectAll();
    QCOMPARE(CopiedText(edit), QStringLiteral("ab\ncd!"));
  }

  // The widget's own ways of setting the text leave nothing of the markup shown before.
  void CopyOfATextSetThroughTheWidgetIsThatText() {
    CDirectTextEdit edit;
    edit.SetCodePageText("[b]old[/b]\r\nmarkup");
    edit.setPlainText(QStringLiteral("new\r\n"));
    edit.selectAll();
    QCOMPARE(CopiedText(edit), QStringLiteral("new\n"));
    edit.clear();
    edit.insertPlainText(QStringLiteral("x"));
    edit.document()->setModified(false);
    edit.selectAll();
    QCOMPARE(CopiedText(edit), QStringLiteral("x"));
  }

  // HTML with line numbers is one line for the whole source. It is shown in short lines, so the
  // box stays quick, but the text, its copies and what a conversion reads stay as they are.
  void OneLineMarkupIsShownInShortLinesAndCopiedWhole() {
    std::string markup;
    for (int line = 1; line <= 400; ++line) {
      markup += "<font color=#808080>" + std::to_string(line) + "</font>&nbsp;&nbsp;x" +
                kChineseGb + "<br>";
    }
    markup += "end\r\nnext";
    CDirectTextEdit edit;
    edit.SetCodePageText(markup);
    QCOMPARE(edit.blockCount(), 402);
    QCOMPARE(edit.document()->findBlockByNumber(0).text(),
             QStringLiteral("<font color=#808080>1</font>&nbsp;&nbsp;x中文<br>"));
    QCOMPARE(edit.document()->findBlockByNumber(400).text(), QStringLiteral("end"));
    QCOMPARE(edit.CodePageText(), markup);
    edit.selectAll();
    QCOMPARE(tintra::ToCodePage(CopiedText(edit)), markup);

    // From inside line 2 to inside the last line: the shown breaks between are not copied.
    const QTextBlock second = edit.document()->findBlockByNumber(1);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(second.position() + 3);
    cursor.setPosition(edit.document()->findBlockByNumber(401).position() + 2,
                       QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    const QString whole = tintra::FromCodePage(markup);
    const qsizetype first = whole.indexOf(QStringLiteral("<font color=#808080>2<")) + 3;
    QCOMPARE(CopiedText(edit), whole.mid(first, whole.indexOf(QStringLiteral("next")) + 2 - first));
  }

  void LongLinesWithoutBreakTagsAreCutButNotChanged() {
    // A long line with no "<br>", and a surrogate pair right where a cut would fall.
    const QString text = QString(tintra::kLongestShownLine - 1, u'a') + QStringLiteral("😀") +
                         QString(2 * tintra::kLongestShownLine, u'b') + QStringLiteral("\rshort");
    CDirectTextEdit edit;
    edit.SetOriginalText(text);
    QCOMPARE(edit.blockCount(), 5);
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
      QVERIFY(block.length() - 1 <= tintra::kLongestShownLine);
      QVERIFY(!block.text().isEmpty() && !block.text().front().isLowSurrogate());
    }
    edit.selectAll();
    QCOMPARE(CopiedText(edit), text);
    QCOMPARE(edit.CodePageText(), tintra::ToCodePage(QString(text).replace(u'\r', "\r\n")));
  }

  void EditsOfALongLineKeepItOneLineWhereTheUserDidNotBreakIt() {
    std::string markup;
    for (int line = 1; line <= 600; ++line) markup += "<font color=#808080>1</font>x<br>";
    CDirectTextEdit edit;
    edit.SetCodePageText(markup);
    QVERIFY(edit.blockCount() > 1);
    // Enter typed at the start of the third shown line breaks the text there, and only there.
    QTextCursor cursor(edit.document()->findBlockByNumber(2));
    cursor.insertText(QStringLiteral("\n"));
    QVERIFY(edit.document()->isModified());
    const std::size_t third = 2 * std::string("<font color=#808080>1</font>x<br>").size();
    std::string expected = markup;
    expected.insert(third, "\r\n");
    QCOMPARE(edit.CodePageText(), expected);
    edit.selectAll();
    const std::string copied = expected.substr(0, third) + '\n' + expected.substr(third + 2);
    QCOMPARE(tintra::ToCodePage(CopiedText(edit)), copied);
  }

  void FocusSelectsTheWholeText() {
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* edit = new CDirectTextEdit(&window);
    edit->setPlainText(QStringLiteral("first\nsecond"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    edit->setFocus(Qt::TabFocusReason);
    QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("first\u2029second"));
  }
};

QTEST_MAIN(TextEdgeTest)
#include "text_edge_test.moc"
