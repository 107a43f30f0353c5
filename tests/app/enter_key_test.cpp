// Enter in the main dialog, pressed where a user presses it: it never ends the dialog. In a path
// it converts, as a default button would; in an open list it picks the entry; elsewhere it does
// nothing. Work in progress (a typed path, the box's text) stays.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "main_dialog_support.h"

using tintra::main_dialog::ControlId;
using tintra::platform::MessageIcon;
using namespace tintra::testing;

Q_DECLARE_METATYPE(ControlId)
Q_DECLARE_METATYPE(Qt::Key)

namespace {

const QByteArray kSource = "char c;";
const QString kMarkup = QStringLiteral("<font color=#0000FF>char</font>&nbsp;c;");

}  // namespace

class EnterKeyTest : public QObject {
  Q_OBJECT

 private slots:
  void EnterInAPathConverts_data() {
    QTest::addColumn<ControlId>("field");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("source, Return") << ControlId::SourcePath << Qt::Key_Return;
    QTest::newRow("source, keypad Enter") << ControlId::SourcePath << Qt::Key_Enter;
    QTest::newRow("output, Return") << ControlId::OutputPath << Qt::Key_Return;
    QTest::newRow("output, keypad Enter") << ControlId::OutputPath << Qt::Key_Enter;
  }

  void EnterInAPathConverts() {
    QFETCH(ControlId, field);
    QFETCH(Qt::Key, key);
    RunningDialog run;
    const QString source = run.Source(QStringLiteral("a.c"), kSource);
    run.Type(ControlId::SourcePath, source);
    run.Find(field)->setFocus();

    QTest::keyClick(run.Find(field), key,
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    QVERIFY(run.dialog->isVisible());
    run.ExpectOneMessage(QStringLiteral("输出文件 ") + source + QStringLiteral(".htm 成功！"),
                         MessageIcon::Information);
    QCOMPARE(run.Find<QLineEdit>(ControlId::SourcePath)->text(), source);
    QCOMPARE(run.Box()->toPlainText(), kMarkup);
    // The run goes on: its settings are written only when it ends.
    QVERIFY(!QFile::exists(run.cwd.FilePath("Tintra.ini")));
  }

  void EnterInAnEmptySourceAsksForIt() {
    RunningDialog run;
    QTest::keyClick(run.Find(ControlId::SourcePath), Qt::Key_Return);
    QVERIFY(run.dialog->isVisible());
    run.ExpectOneMessage(QStringLiteral("您忘啦？请先选择源文件！"), MessageIcon::Information);
  }

  // Controls that have no use for Enter: the dialog stays as it was.
  void EnterElsewhereDoesNothing_data() {
    QTest::addColumn<ControlId>("control");
    QTest::addColumn<bool>("direct");
    QTest::newRow("HTML radio") << ControlId::DialectHtml << false;
    QTest::newRow("file mode radio") << ControlId::ModeFile << false;
    QTest::newRow("closed type list") << ControlId::SourceType << true;
    QTest::newRow("direct mode radio") << ControlId::ModeDirect << true;
  }

  void EnterElsewhereDoesNothing() {
    QFETCH(ControlId, control);
    QFETCH(bool, direct);
    RunningDialog run;
    if (direct) run.Click(ControlId::ModeDirect);
    const QString box_before = run.Box()->toPlainText();
    run.Find(control)->setFocus();

    QTest::keyClick(run.Find(control), Qt::Key_Return);
    QTest::keyClick(run.Find(control), Qt::Key_Enter, Qt::KeypadModifier);

    QVERIFY(run.dialog->isVisible());
    QVERIFY(run.desktop.boxes.shown.isEmpty());
    QCOMPARE(run.Box()->toPlainText(), box_before);
    QCOMPARE(run.dialog->focusWidget(), run.Find(control));
  }

  // The keys of an open list reach the list itself where the window system gives the list the
  // keyboard (X11), and the closed list under it where the keyboard stays with the dialog
  // (Wayland); both ways Down and Return pick the next entry and only close the list.
  void ReturnInTheOpenListPicksTheEntry_data() {
    QTest::addColumn<bool>("keys_to_list");
    QTest::newRow("keyboard with the list") << true;
    QTest::newRow("keyboard with the dialog") << false;
  }

  void ReturnInTheOpenListPicksTheEntry() {
    QFETCH(bool, keys_to_list);
    RunningDialog run;
    run.Click(ControlId::ModeDirect);
    auto* types = run.Find<QComboBox>(ControlId::SourceType);
    types->setFocus();
    types->showPopup();
    QTRY_VERIFY(types->view()->isVisible());
    QWidget* keys = keys_to_list ? static_cast<QWidget*>(types->view()) : types;

    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Return);

    QTRY_VERIFY(!types->view()->isVisible());
    QVERIFY(run.dialog->isVisible());
    QCOMPARE(types->currentText(), QStringLiteral("C"));
    // Escape too closes only the open list.
    types->showPopup();
    QTRY_VERIFY(types->view()->isVisible());
    QTest::keyClick(keys, Qt::Key_Escape);
    QTRY_VERIFY(!types->view()->isVisible());
    QVERIFY(run.dialog->isVisible());
    QCOMPARE(types->currentText(), QStringLiteral("C"));
  }
};

QTEST_MAIN(EnterKeyTest)
#include "enter_key_test.moc"
