// The controls that prepare a conversion: which controls each mode and dialect radio enables,
// the placeholder of direct mode, the open-file dialog, files dropped anywhere on the dialog and
// the button that opens the written document.
#include <memory>

#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>
#include <QtTest>
#include <cstdio>

#include "app/edit_box/direct_text_edit.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "platform/qt/path_bytes.h"
#include "main_dialog_support.h"

using tintra::CColorizerDlg;
using tintra::CDirectTextEdit;
using tintra::main_dialog::ControlId;
using tintra::platform::MessageIcon;
using namespace tintra::testing;

namespace {

const QString kPlaceholder = QStringLiteral(
    "请在这里粘贴入要转换的内容。\n并在“类型”处选择源代码的类型。\n当转换完成后，内容会在这里显示"
    "。");

// "1" for an enabled control, "0" for a disabled one, in the order of the table below.
QString EnabledStates(RunningDialog& run) {
  QString states;
  for (ControlId id : {ControlId::SourceType, ControlId::SourcePath, ControlId::Browse,
                       ControlId::OutputPath, ControlId::OpenOutput, ControlId::DirectText}) {
    states += run.Find(id)->isEnabled() ? u'1' : u'0';
  }
  return states;
}

std::unique_ptr<QMimeData> FileDrag(const QStringList& paths) {
  auto mime = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  mime->setUrls(urls);
  return mime;
}

// Drags `mime` onto `target` and drops it there, as the window system delivers it; true when
// the target accepted the drop.
bool DropOn(QWidget* target, const std::unique_ptr<QMimeData>& mime) {
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

}  // namespace

class ConversionModesTest : public QObject {
  Q_OBJECT

 private slots:
  // The order of the states: combo 1042, source 1003, browse 1005, output 1004, open 1008, 1000.
  void EnabledStatesAfterEachHandler_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("states");
    const int file = int(ControlId::ModeFile), direct = int(ControlId::ModeDirect);
    const int html = int(ControlId::DialectHtml), ubb = int(ControlId::DialectUbb);
    QTest::newRow("start") << QList<int>{} << "011111";
    QTest::newRow("direct") << QList<int>{direct} << "100001";
    QTest::newRow("direct, file") << QList<int>{direct, file} << "011111";
    QTest::newRow("ubb") << QList<int>{ubb} << "011001";
    QTest::newRow("ubb, html") << QList<int>{ubb, html} << "011111";
    QTest::newRow("ubb, direct, file") << QList<int>{ubb, direct, file} << "011001";
    QTest::newRow("direct, html") << QList<int>{direct, html} << "100001";
    QTest::newRow("direct, ubb, html") << QList<int>{direct, ubb, html} << "100001";
    QTest::newRow("html again") << QList<int>{html, html} << "011111";
    QTest::newRow("file again") << QList<int>{file} << "011111";
  }

  void EnabledStatesAfterEachHandler() {
    QFETCH(QList<int>, clicks);
    QFETCH(QString, states);
    RunningDialog run;
    for (int id : clicks) run.Click(ControlId(id));
    QCOMPARE(EnabledStates(run), states);
  }

  void HtmlClickedInDirectModeLeavesOutputDisabledEvenIfSomethingEnabledIt() {
    RunningDialog run;
    run.Click(ControlId::ModeDirect);
    run.Click(ControlId::DialectHtml);
    QVERIFY(!run.Find(ControlId::OutputPath)->isEnabled());
    QVERIFY(!run.Find(ControlId::OpenOutput)->isEnabled());
  }

  void DirectModeShowsThePlaceholderSelectedAndFocused() {
    RunningDialog run;
    run.Box()->setPlainText(QStringLiteral("old"));
    run.Click(ControlId::ModeDirect);
    QCOMPARE(run.Box()->toPlainText(), kPlaceholder);
    QCOMPARE(run.Box()->blockCount(), 3);
    QVERIFY(run.Box()->hasFocus());
    QCOMPARE(run.Box()->textCursor().selectedText(),
             QString(kPlaceholder).replace('\n', QChar(0x2029)));
    // A paste replaces it.
    QApplication::clipboard()->setText(QStringLiteral("int x;"));
    run.Box()->paste();
    QCOMPARE(run.Box()->toPlainText(), QStringLiteral("int x;"));
  }

  // A click into the box before pasting puts the caret into the hint and drops its selection;
  // what comes in first still replaces the whole hint, and only the first.
  void FirstInputReplacesTheWholeHint_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("after_second");  // the box after the same input once more
    QTest::newRow("Ctrl+V") << "paste"
                            << "int x;int x;";
    QTest::newRow("Shift+Insert") << "insert"
                                  << "int x;int x;";
    QTest::newRow("typed key") << "type"
                               << "ii";
    QTest::newRow("text dropped") << "drop"
                                  << "int x;int x;";
    QTest::newRow("input method") << "compose"
                                  << "中中";
  }

  void FirstInputReplacesTheWholeHint() {
    QFETCH(QString, way);
    QFETCH(QString, after_second);
    RunningDialog run;
    run.Click(ControlId::ModeDirect);
    QTest::mouseClick(run.Box()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    QVERIFY(!run.Box()->textCursor().hasSelection());
    QApplication::clipboard()->setText(QStringLiteral("int x;"));
    auto give = [&] {
      if (way == "paste") QTest::keyClick(run.Box(), Qt::Key_V, Qt::ControlModifier);
      if (way == "insert") QTest::keyClick(run.Box(), Qt::Key_Insert, Qt::ShiftModifier);
      if (way == "type") QTest::keyClick(run.Box(), Qt::Key_I);
      if (way == "drop") {
        auto mime = std::make_unique<QMimeData>();
        mime->setText(QStringLiteral("int x;"));
        QVERIFY(DropOn(run.Box()->viewport(), mime));
      }
      if (way == "compose") {
        QInputMethodEvent compose;
        compose.setCommitString(QStringLiteral("中"));
        QApplication::sendEvent(run.Box(), &compose);
      }
    };

    give();
    QCOMPARE(run.Box()->toPlainText(), after_second.left(after_second.size() / 2));
    QVERIFY(!run.Box()->HoldsUntouchedHint());
    // The drop puts the caret where it lands: the end of the one line here.
    run.Box()->moveCursor(QTextCursor::End);
    give();
    QCOMPARE(run.Box()->toPlainText(), after_second);
  }

  // Moving the caret touches nothing: the hint is still replaced whole. An edit of the hint
  // makes it the user's text.
  void HintStaysUntouchedUntilItChanges() {
    RunningDialog run;
    run.Click(ControlId::ModeDirect);
    QTest::keyClick(run.Box(), Qt::Key_Down);
    QTest::keyClick(run.Box(), Qt::Key_End);
    QVERIFY(run.Box()->HoldsUntouchedHint());
    QTest::keyClick(run.Box(), Qt::Key_X);
    QCOMPARE(run.Box()->toPlainText(), QStringLiteral("x"));
    // A hint shown again is untouched again; text set in its place is not a hint.
    run.Click(ControlId::ModeFile);
    run.Click(ControlId::ModeDirect);
    QVERIFY(run.Box()->HoldsUntouchedHint());
    run.Box()->setPlainText(QStringLiteral("mine"));
    run.Box()->moveCursor(QTextCursor::End);
    QTest::keyClick(run.Box(), Qt::Key_X);
    QCOMPARE(run.Box()->toPlainText(), QStringLiteral("minex"));
  }

  void FileModeEmptiesTheBox() {
    RunningDialog run;
    run.Click(ControlId::ModeDirect);
    run.Click(ControlId::ModeFile);
    QCOMPARE(run.Box()->toPlainText(), QString());
  }

  void TheBoxSelectsEverythingWhenItGetsTheFocus() {
    RunningDialog run;
    run.Box()->setPlainText(QStringLiteral("one\ntwo"));
    run.Find(ControlId::SourcePath)->setFocus();
    run.Box()->setFocus(Qt::TabFocusReason);
    QCOMPARE(run.Box()->textCursor().selectedText(), QStringLiteral("one\u2029two"));
  }

  void BrowseOffersThreeFiltersAndSetsBothPaths() {
    RunningDialog run;
    run.desktop.files.answer = QStringLiteral("/src/a.c");
    run.Click(ControlId::Browse);
    QCOMPARE(run.desktop.files.asked.size(), 1);
    QCOMPARE(run.desktop.files.asked.first(),
             QStringList({"Asm Files (*.asm)", "C/C++ Files (*.cpp *.c)", "All Files (*.*)"}));
    QCOMPARE(run.Find<QLineEdit>(ControlId::SourcePath)->text(), QStringLiteral("/src/a.c"));
    QCOMPARE(run.Find<QLineEdit>(ControlId::OutputPath)->text(), QStringLiteral("/src/a.c.htm"));
  }

  void CancelledBrowseChangesNothing() {
    RunningDialog run;
    QTest::keyClicks(run.Find(ControlId::SourcePath), QStringLiteral("typed.cpp"));
    run.desktop.files.answer.reset();
    run.Click(ControlId::Browse);
    QCOMPARE(run.Find<QLineEdit>(ControlId::SourcePath)->text(), QStringLiteral("typed.cpp"));
    QCOMPARE(run.Find<QLineEdit>(ControlId::OutputPath)->text(), QString());
  }

  void TypingTheSourceLeavesTheOutputAlone() {
    RunningDialog run;
    QTest::keyClicks(run.Find(ControlId::SourcePath), QStringLiteral("a.cpp"));
    QCOMPARE(run.Find<QLineEdit>(ControlId::OutputPath)->text(), QString());
  }

  // Every place a file can land: the dialog itself, a label, both edits, the large box.
  void DroppedFilesNameTheSourceWhereverTheyLand_data() {
    QTest::addColumn<int>("target");  // 0: the dialog itself
    QTest::newRow("dialog") << 0;
    QTest::newRow("source edit") << int(ControlId::SourcePath);
    QTest::newRow("output edit") << int(ControlId::OutputPath);
    QTest::newRow("large box") << int(ControlId::DirectText);
    QTest::newRow("convert button") << int(ControlId::Convert);
  }

  void DroppedFilesNameTheSourceWhereverTheyLand() {
    QFETCH(int, target);
    RunningDialog run;
    QWidget* on = run.dialog.get();
    if (target == int(ControlId::DirectText))
      on = run.Box()->viewport();
    else if (target != 0)
      on = run.Find(ControlId(target));
    // A widget that takes no drops hands them to the dialog, as the window system does.
    while (!on->acceptDrops()) on = on->parentWidget();
    QVERIFY(DropOn(on, FileDrag({"/src/first.c", "/src/second.cpp", "/src/third.asm"})));
    QCOMPARE(run.Find<QLineEdit>(ControlId::SourcePath)->text(), QStringLiteral("/src/first.c"));
    QCOMPARE(run.Find<QLineEdit>(ControlId::OutputPath)->text(),
             QStringLiteral("/src/first.c.htm"));
    QCOMPARE(run.Box()->toPlainText(), QString());
  }

  // A name whose bytes are not UTF-8 (an old Latin-1 or GBK file) is the file's own name: the
  // file is read, and its page is written beside it under the same bytes with ".htm".
  void ANameThatIsNotUtf8ConvertsBesideItself_data() {
    QTest::addColumn<bool>("dropped");
    QTest::newRow("dropped") << true;
    QTest::newRow("opened with the program") << false;
  }

  void ANameThatIsNotUtf8ConvertsBesideItself() {
    QFETCH(bool, dropped);
    RunningDialog run;
    const QByteArray folder = QFile::encodeName(run.cwd.Path());
    const QByteArray name = folder + "/caf\xe9 \xd1\xa7.c";
    FILE* file = std::fopen(name.constData(), "wb");
    QVERIFY(file != nullptr);
    std::fputs("char c;", file);
    std::fclose(file);
    if (dropped) {
      auto mime = std::make_unique<QMimeData>();
      mime->setUrls({QUrl::fromEncoded("file://" + name.toPercentEncoding("/"))});
      QVERIFY(DropOn(run.dialog.get(), mime));
    } else {
      run.dialog->OpenSourceFile(tintra::platform::PathFromBytes(name.toStdString()));
    }
    run.Click(ControlId::Convert);

    QCOMPARE(run.desktop.boxes.shown.size(), 1);
    QCOMPARE(run.desktop.boxes.shown.first().icon, tintra::platform::MessageIcon::Information);
    QFile page;
    FILE* written = std::fopen((name + ".htm").constData(), "rb");
    QVERIFY2(written != nullptr, "the page stands beside the source under its bytes");
    QVERIFY(page.open(written, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QVERIFY(page.readAll().contains("<font color=#0000FF>char</font>"));
  }

  void DropInDirectModeFillsTheDisabledEditsAndStaysDirect() {
    RunningDialog run;
    run.Click(ControlId::ModeDirect);
    QVERIFY(DropOn(run.Box()->viewport(), FileDrag({"/src/a.asm"})));
    QCOMPARE(run.Find<QLineEdit>(ControlId::SourcePath)->text(), QStringLiteral("/src/a.asm"));
    // A disabled edit passes the drop on to the dialog.
    QVERIFY(DropOn(run.Find(ControlId::SourcePath), FileDrag({"/src/b.asm"})));
    QCOMPARE(run.Find<QLineEdit>(ControlId::SourcePath)->text(), QStringLiteral("/src/b.asm"));
    QVERIFY(DropOn(run.Box()->viewport(), FileDrag({"/src/a.asm"})));
    QCOMPARE(run.Find<QLineEdit>(ControlId::OutputPath)->text(), QStringLiteral("/src/a.asm.htm"));
    QVERIFY(run.Find<QRadioButton>(ControlId::ModeDirect)->isChecked());
    QVERIFY(!run.Find(ControlId::SourcePath)->isEnabled());
    QCOMPARE(run.Box()->toPlainText(), kPlaceholder);
  }

  void TextDraggedIntoTheBoxIsStillText() {
    RunningDialog run;
    auto mime = std::make_unique<QMimeData>();
    mime->setText(QStringLiteral("dragged"));
    QVERIFY(DropOn(run.Box()->viewport(), mime));
    QCOMPARE(run.Box()->toPlainText(), QStringLiteral("dragged"));
    QCOMPARE(run.Find<QLineEdit>(ControlId::SourcePath)->text(), QString());
  }

  void OpenOutput_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shell_answer");
    QTest::addColumn<QString>("opened");  // empty: the shell is not asked
    QTest::addColumn<QString>("message");
    QTest::newRow("opened") << " /out/a.htm " << tintra::platform::kShellSuccess << "/out/a.htm"
                            << "";
    QTest::newRow("empty") << "  " << tintra::platform::kShellSuccess << ""
                           << QStringLiteral("您忘啦？请先指定输出文件！");
    QTest::newRow("missing") << "/out/gone.htm" << 2 << "/out/gone.htm"
                             << QStringLiteral("很抱歉，输出文件不存在！");
    // Nothing on this desktop opens it: without a word the user would wait for a program.
    QTest::newRow("no program") << "/out/a.htm" << 31 << "/out/a.htm"
                                << QStringLiteral("很抱歉，没有找到能打开输出文件的程序！");
    QTest::newRow("access denied") << "/out/a.htm" << 5 << "/out/a.htm"
                                   << "";
  }

  void OpenOutput() {
    QFETCH(QString, typed);
    QFETCH(int, shell_answer);
    QFETCH(QString, opened);
    QFETCH(QString, message);
    RunningDialog run;
    run.desktop.shell.answer = shell_answer;
    QTest::keyClicks(run.Find(ControlId::OutputPath), typed);
    run.Click(ControlId::OpenOutput);
    QCOMPARE(run.desktop.shell.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    if (message.isEmpty()) {
      QVERIFY(run.desktop.boxes.shown.isEmpty());
      return;
    }
    QCOMPARE(run.desktop.boxes.shown.size(), 1);
    QCOMPARE(run.desktop.boxes.shown.first().text, message);
    QCOMPARE(run.desktop.boxes.shown.first().caption, QStringLiteral("Tintra代码着色器 by Orvel"));
    QCOMPARE(run.desktop.boxes.shown.first().icon, MessageIcon::Information);
  }
};

QTEST_MAIN(ConversionModesTest)
#include "conversion_modes_test.moc"
