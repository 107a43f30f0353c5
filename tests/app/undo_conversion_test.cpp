// A conversion replaces the pasted source with its markup, and one undo brings the paste back as
// it was, from the keyboard or the box's context menu; a redo brings the markup back, which
// copies as it did. A conversion that cannot finish leaves the paste and its history alone.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QtTest>
#include <string>
#include <utility>

#include "app/edit_box/direct_text_edit.h"
#include "app/edit_box/shown_lines.h"
#include "app/edit_box/text_pieces.h"
#include "app/text_edge.h"
#include "main_dialog_support.h"

using tintra::CDirectTextEdit;
using tintra::main_dialog::ControlId;
using namespace tintra::testing;

namespace {

// What the box gives a conversion and a copy, and whether a copy carries rich text.
struct BoxState {
  std::string code_page_text;
  QString copied_text;
  QString copied_html;

  bool operator==(const BoxState&) const = default;
};

BoxState StateOf(CDirectTextEdit* box) {
  box->selectAll();
  QApplication::clipboard()->clear();
  box->copy();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  return {box->CodePageText(), copied->text(), copied->hasHtml() ? copied->html() : QString()};
}

// `source` with the line ends a conversion reads: CR LF.
std::string AsConverted(QString source) {
  source.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return tintra::ToCodePage(source.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

void Paste(CDirectTextEdit* box, const QString& text) {
  QApplication::clipboard()->setText(text);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Direct mode, the type at `type`, `source` pasted over the hint.
void PasteInDirectMode(RunningDialog& run, int type, const QString& source) {
  run.Click(ControlId::ModeDirect);
  run.Find<QComboBox>(ControlId::SourceType)->setCurrentIndex(type);
  Paste(run.Box(), source);
}

void PasteAndConvert(RunningDialog& run, int type, const QString& source) {
  PasteInDirectMode(run, type, source);
  run.Click(ControlId::Convert);
}

void Undo(CDirectTextEdit* box) {
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
}

// The box's context menu as a right click opens it; the action of that name, triggered.
bool TriggerFromContextMenu(CDirectTextEdit* box, const QString& name) {
  const QPoint where = box->viewport()->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, where, box->viewport()->mapToGlobal(where));
  QApplication::sendEvent(box->viewport(), &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return false;
  QAction* chosen = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->objectName() == name) chosen = action;
  }
  const bool enabled = chosen != nullptr && chosen->isEnabled();
  if (enabled) chosen->trigger();
  menu->close();
  return enabled;
}

QString LongLines(int lines, int length) {
  QString text;
  for (int line = 0; line < lines; ++line)
    text += QString(length, QChar(u'a' + line % 26)) + QStringLiteral(" = 1;\n");
  return text;
}

// What the box holds before a big paste replaces all of it, and what lies under that.
enum class BoxHistory { Hint, PasteBroughtBack, Markup, MarkupTypedInto };

}  // namespace

class UndoConversionTest : public QObject {
  Q_OBJECT

 private slots:
  void UndoBringsThePasteBackAndRedoTheMarkup_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("ubb");
    QTest::addColumn<QString>("source");
    QTest::newRow("C, tabs and CR LF") << 2 << false << "\tint x;\r\n// note\r\n";
    QTest::newRow("C++ as UBB, Chinese") << 1 << true << "int 中文 = 1; // 注释\n";
    QTest::newRow("beyond the code page: emoji, rare Han")
        << 2 << false << "char* s = \"😀𠀀\";\u00a0// nbsp\n";
    QTest::newRow("lines longer than a shown line")
        << 2 << false << LongLines(3, 2 * tintra::kLongestShownLine);
    QTest::newRow("more lines than a piece")
        << 0 << false << LongLines(3 * tintra::kPieceLines, 10);
  }

  void UndoBringsThePasteBackAndRedoTheMarkup() {
    QFETCH(int, type);
    QFETCH(bool, ubb);
    QFETCH(QString, source);
    RunningDialog run;
    if (ubb) run.Click(ControlId::DialectUbb);
    CDirectTextEdit* box = run.Box();
    PasteInDirectMode(run, type, source);
    const BoxState pasted = StateOf(box);
    QCOMPARE(pasted.code_page_text, AsConverted(source));
    run.Click(ControlId::Convert);
    const BoxState markup = StateOf(box);
    QVERIFY(markup.code_page_text != pasted.code_page_text);

    Undo(box);
    QCOMPARE(StateOf(box), pasted);
    // Once more does nothing: the paste is where the undo of the conversion ends.
    Undo(box);
    QCOMPARE(StateOf(box), pasted);

    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(StateOf(box), markup);
    QVERIFY(!markup.copied_html.isEmpty());

    Undo(box);
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(StateOf(box), markup);

    // The paste converts again to the very same markup.
    Undo(box);
    run.Click(ControlId::Convert);
    QCOMPARE(StateOf(box), markup);
  }

  void ContextMenuUndoesAndRedoesTheConversion() {
    RunningDialog run;
    CDirectTextEdit* box = run.Box();
    const QString source = QStringLiteral("int x; // 注释\n");
    PasteAndConvert(run, 2, source);
    const BoxState markup = StateOf(box);

    QVERIFY(TriggerFromContextMenu(box, QStringLiteral("edit-undo")));
    QCOMPARE(box->CodePageText(), AsConverted(source));
    QVERIFY(!TriggerFromContextMenu(box, QStringLiteral("edit-undo")));
    QVERIFY(TriggerFromContextMenu(box, QStringLiteral("edit-redo")));
    QCOMPARE(StateOf(box), markup);
    QVERIFY(!TriggerFromContextMenu(box, QStringLiteral("edit-redo")));
  }

  // The user's own edits of the markup are undone first; an edit of the paste brought back
  // gives up the redo of the markup, as any new edit after an undo does.
  void EditsOfEitherTextKeepTheirOwnOrder() {
    RunningDialog run;
    CDirectTextEdit* box = run.Box();
    const QString source = QStringLiteral("int x;");
    PasteAndConvert(run, 2, source);
    const BoxState markup = StateOf(box);

    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("zz"));
    Undo(box);
    QCOMPARE(StateOf(box), markup);
    Undo(box);
    QCOMPARE(box->CodePageText(), AsConverted(source));

    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("y"));
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box->CodePageText(), AsConverted(source + "y"));
    Undo(box);
    QCOMPARE(box->CodePageText(), AsConverted(source));
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box->CodePageText(), AsConverted(source + "y"));
  }

  // A second conversion takes the markup of the first as its source; its undo brings back that
  // markup with its rich copies, and no further: one step.
  void UndoOfAConversionOfMarkupBringsBackTheMarkup() {
    RunningDialog run;
    CDirectTextEdit* box = run.Box();
    PasteAndConvert(run, 2, QStringLiteral("int x;"));
    const BoxState first = StateOf(box);
    run.Click(ControlId::Convert);
    QVERIFY(StateOf(box) != first);

    Undo(box);
    QCOMPARE(StateOf(box), first);
    Undo(box);
    QCOMPARE(StateOf(box), first);
  }

  // A source type whose syntax file breaks the format converts as plain text; the paste comes
  // back for a conversion with the mended file.
  void PasteComesBackAfterABrokenSyntaxFile() {
    RunningDialog run;
    const QString stx = run.cwd.FilePath(QStringLiteral("stx"));
    QVERIFY(QDir().mkdir(stx));
    const QString file = stx + QStringLiteral("/zeta.stx");
    QVERIFY(
        WriteBytes(file, "[Language]\nLabel=Zeta\nExtensions=zt\nColour=red\n[Keyword]\nsee\n"));
    run.dialog->SetSyntaxFolder(stx);
    const QString source = QStringLiteral("see x");
    PasteAndConvert(run, 3, source);
    QCOMPARE(run.desktop.boxes.shown.size(), 2);
    QCOMPARE(run.Box()->CodePageText(), std::string("see&nbsp;x"));

    Undo(run.Box());
    QCOMPARE(run.Box()->CodePageText(), AsConverted(source));
    QVERIFY(WriteBytes(file, "[Language]\nLabel=Zeta\nExtensions=zt\n[Keyword]\nsee\n"));
    run.Click(ControlId::Convert);
    QCOMPARE(run.Box()->CodePageText(), std::string("<font color=#0000FF>see</font>&nbsp;x"));
  }

  // A mode radio shows the hint or the empty box of file mode in place of what the box held,
  // the checked one too; Ctrl+Z brings back the text it held, over any hints shown between.
  void ModeRadiosKeepWhatTheBoxHeldForAnUndo_data() {
    QTest::addColumn<bool>("convert");
    QTest::addColumn<QList<int>>("clicks");
    const QList<int> direct_again{static_cast<int>(ControlId::ModeDirect)};
    const QList<int> file_and_back{static_cast<int>(ControlId::ModeFile),
                                   static_cast<int>(ControlId::ModeDirect)};
    QTest::newRow("paste, Direct again") << false << direct_again;
    QTest::newRow("paste, File and Direct") << false << file_and_back;
    QTest::newRow("markup, Direct again") << true << direct_again;
    QTest::newRow("markup, File and Direct, Direct") << true << (file_and_back + direct_again);
  }

  void ModeRadiosKeepWhatTheBoxHeldForAnUndo() {
    QFETCH(bool, convert);
    QFETCH(QList<int>, clicks);
    RunningDialog run;
    CDirectTextEdit* box = run.Box();
    run.Click(ControlId::ModeDirect);
    const BoxState hint = StateOf(box);
    PasteInDirectMode(run, 2, QStringLiteral("int x;\r\n\tchar* s = \"😀\";\n"));
    if (convert) run.Click(ControlId::Convert);
    const BoxState held = StateOf(box);

    for (int id : clicks) run.Click(static_cast<ControlId>(id));
    QCOMPARE(StateOf(box), hint);
    QVERIFY(box->HoldsUntouchedHint());
    Undo(box);
    QCOMPARE(StateOf(box), held);
  }

  // A paste of more than a piece in place of all the box holds comes in as the box's own texts
  // do, a piece at a time, so that the dialog answers at once, wherever that keeps every undo
  // step there is; a replacement keeps one, so over a deeper history the paste is the widget's
  // own. It is the user's text all the same: converted, copied and undone as a paste, and
  // edited after it.

  void BigPasteInPlaceOfEverythingKeepsTheHistory_data() {
    QTest::addColumn<BoxHistory>("history");
    QTest::addColumn<bool>("in_pieces");
    QTest::newRow("over the hint") << BoxHistory::Hint << true;
    QTest::newRow("over a paste an undo brought back") << BoxHistory::PasteBroughtBack << true;
    QTest::newRow("over the markup of a conversion") << BoxHistory::Markup << false;
    QTest::newRow("over markup typed into") << BoxHistory::MarkupTypedInto << false;
  }

  void BigPasteInPlaceOfEverythingKeepsTheHistory() {
    QFETCH(BoxHistory, history);
    QFETCH(bool, in_pieces);
    RunningDialog run;
    CDirectTextEdit* box = run.Box();
    run.Click(ControlId::ModeDirect);
    // What the undos after the paste bring back, the latest first; the hint is not the
    // user's, and the paste stays.
    QList<BoxState> earlier;
    if (history != BoxHistory::Hint) {
      Paste(box, QStringLiteral("int a;\n"));
      earlier.prepend(StateOf(box));
      run.Click(ControlId::Convert);
      earlier.prepend(StateOf(box));
    }
    if (history == BoxHistory::PasteBroughtBack) {
      Undo(box);
      earlier.removeFirst();
    }
    if (history == BoxHistory::MarkupTypedInto) {
      QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClicks(box, QStringLiteral("y"));
      earlier.prepend(StateOf(box));
    }
    const QString source = LongLines(3 * tintra::kPieceLines, 10) + QStringLiteral("\tend\r\n");
    // Focused, the box selects all it holds, and the hint is replaced wherever the caret is.
    if (history != BoxHistory::Hint) box->selectAll();
    Paste(box, source);
    QCOMPARE(box->IsFilling(), in_pieces);
    // The caret stands after the paste, where the user goes on typing.
    QTest::keyClicks(box, QStringLiteral("x"));
    QCOMPARE(box->CodePageText(), AsConverted(source + QStringLiteral("x")));
    Undo(box);

    const BoxState pasted = StateOf(box);
    QCOMPARE(pasted.code_page_text, AsConverted(source));
    QCOMPARE(pasted.copied_text,
             QString(source).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QVERIFY(pasted.copied_html.isEmpty());
    for (const BoxState& state : earlier) {
      Undo(box);
      QCOMPARE(StateOf(box), state);
    }
    // Once more does nothing, and a redo brings back the step after the oldest.
    Undo(box);
    QCOMPARE(StateOf(box), earlier.isEmpty() ? pasted : earlier.last());
    QVERIFY(!box->HoldsUntouchedHint());
    const BoxState redone = earlier.size() < 2 ? pasted : earlier[earlier.size() - 2];
    if (!earlier.isEmpty()) {
      QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
      QCOMPARE(StateOf(box), redone);
    }
    run.Click(ControlId::Convert);
    const BoxState markup = StateOf(box);
    QVERIFY(!markup.copied_html.isEmpty());
    Undo(box);
    QCOMPARE(StateOf(box), redone);
  }

  // A big paste comes back with an undo, and while it still comes into the box a mode click
  // puts the hint in its place: the next undo brings back the whole paste, not the part of it
  // the box held at the click.
  void ModeClickDuringTheFillOfABroughtBackPasteKeepsAllOfIt() {
    RunningDialog run;
    CDirectTextEdit* box = run.Box();
    const QString source = LongLines(3 * tintra::kPieceLines, 10);
    PasteAndConvert(run, 0, source);
    Undo(box);
    QVERIFY(box->IsFilling());
    run.Click(ControlId::ModeFile);
    run.Click(ControlId::ModeDirect);
    Undo(box);
    QCOMPARE(StateOf(box).code_page_text, AsConverted(source));
  }

  // A conversion reads the box once, for the engine and for the undo. Should the box change
  // between the reading and the markup taking its place, the undo brings back what the box
  // held then, not what was read.
  void ReplacementBringsBackTheBoxAsItWasAtTheReplacement_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("unchanged") << "";
    QTest::newRow("a character typed") << "type";
    QTest::newRow("one character for another") << "swap";
    QTest::newRow("a text of its own") << "set";
  }

  void ReplacementBringsBackTheBoxAsItWasAtTheReplacement() {
    QFETCH(QString, change);
    CDirectTextEdit box;
    box.setPlainText(QStringLiteral("int a;\nchar b;\n"));
    CDirectTextEdit::Reading reading = box.ReadForReplacing();
    QCOMPARE(reading.code_page, std::string("int a;\r\nchar b;\r\n"));
    QTextCursor cursor(box.document());
    if (change == "type") cursor.insertText(QStringLiteral("x"));
    if (change == "swap") {
      cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
      cursor.insertText(QStringLiteral("I"));
    }
    if (change == "set") box.SetOriginalText(QStringLiteral("long c;\r\n"));
    const BoxState held = StateOf(&box);

    box.ReplaceUndoably(QStringLiteral("markup"), std::move(reading));
    QCOMPARE(box.CodePageText(), std::string("markup"));
    box.undo();
    QCOMPARE(StateOf(&box), held);
  }

  // A box that held nothing of the user's has nothing to bring back: the hint stays.
  void UndoInAFreshDirectModeKeepsTheHint() {
    RunningDialog run;
    CDirectTextEdit* box = run.Box();
    run.Click(ControlId::ModeDirect);
    run.Click(ControlId::ModeDirect);
    const BoxState hint = StateOf(box);
    QVERIFY(!box->CanUndo());
    Undo(box);
    QCOMPARE(StateOf(box), hint);
    QVERIFY(box->HoldsUntouchedHint());
  }

  // In file mode the box only shows the markup of the file: nothing to undo, and no earlier
  // markup kept alive beside it.
  void FileModeConversionsKeepNoEarlierMarkup() {
    RunningDialog run;
    CDirectTextEdit* box = run.Box();
    run.Choose(run.Source(QStringLiteral("a.c"), "int x; // note\r\n"));
    run.Click(ControlId::Convert);
    run.Click(ControlId::DialectUbb);
    run.Click(ControlId::Convert);
    const BoxState second = StateOf(box);
    QVERIFY(second.code_page_text.find("[color=") != std::string::npos);
    QVERIFY(!box->CanUndo());
    Undo(box);
    QCOMPARE(StateOf(box), second);
  }
};

QTEST_MAIN(UndoConversionTest)
#include "undo_conversion_test.moc"
