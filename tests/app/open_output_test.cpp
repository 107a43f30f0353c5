// The open-output button with the real shell and a fake xdg-open that answers only when the
// test lets it: the dialog keeps handling events meanwhile, and each answer gives its message.
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include "app/main_dialog/colorizer_dialog.h"
#include "tests/app/main_dialog_support.h"
#include "tests/controls/fake_desktop.h"

using tintra::CColorizerDlg;
using tintra::main_dialog::ControlId;
namespace platform = tintra::platform;
namespace testing = tintra::testing;

class OpenOutputTest : public QObject {
  Q_OBJECT

 private slots:
  void AnswerComesWhileTheDialogRuns_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("message");  // empty: none
    const QString no_program = QStringLiteral("很抱歉，没有找到能打开输出文件的程序！");
    QTest::addRow("opened") << true << 0 << QString();
    QTest::addRow("file gone") << true << 2 << QStringLiteral("很抱歉，输出文件不存在！");
    QTest::addRow("no program") << true << 3 << no_program;
    QTest::addRow("program failed") << true << 4 << QString();
    QTest::addRow("no xdg-open") << false << 0 << no_program;
  }

  void AnswerComesWhileTheDialogRuns() {
    QFETCH(bool, installed);
    QFETCH(int, exit);
    QFETCH(QString, message);
    testing::TemporaryCurrentDir cwd;
    testing::FakeDesktop desktop;
    desktop.SetExitCode(exit);
    if (!installed) desktop.RemoveXdgOpen();
    const QString page = cwd.FilePath("a.cpp.htm");
    QVERIFY(testing::WriteBytes(page, "<html></html>"));
    testing::RecordingMessageBoxes boxes;
    platform::ScopedService<platform::MessageBoxes> use_boxes(boxes);
    CColorizerDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    testing::FindControl<QLineEdit>(&dialog, ControlId::OutputPath)->setText(page);

    testing::ClickControl(testing::FindControl<QWidget>(&dialog, ControlId::OpenOutput));
    // The click came back before xdg-open answered, and the dialog's own timers still run: one
    // of them is what lets xdg-open answer at all.
    QVERIFY(boxes.shown.isEmpty());
    bool fired = false;
    QTimer::singleShot(0, &dialog, [&] {
      fired = true;
      desktop.Release();
    });
    QTRY_VERIFY(fired);
    if (installed) QTRY_COMPARE(desktop.Received(), page.toUtf8());

    if (message.isEmpty()) {
      // A grace period for a wrong message to turn up; not a measure of speed.
      QTest::qWait(300);
      QVERIFY(boxes.shown.isEmpty());
      return;
    }
    QTRY_COMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.first().text, message);
    QCOMPARE(boxes.shown.first().caption, QStringLiteral("Tintra代码着色器 by Orvel"));
    QCOMPARE(boxes.shown.first().icon, platform::MessageIcon::Information);
    QVERIFY(boxes.shown.first().has_owner);
  }

  void ClosingTheDialogFirstDropsTheAnswer() {
    testing::TemporaryCurrentDir cwd;
    testing::FakeDesktop desktop;
    desktop.SetExitCode(2);
    const QString page = cwd.FilePath("a.cpp.htm");
    QVERIFY(testing::WriteBytes(page, "<html></html>"));
    testing::RecordingMessageBoxes boxes;
    platform::ScopedService<platform::MessageBoxes> use_boxes(boxes);
    {
      CColorizerDlg dialog;
      dialog.show();
      testing::FindControl<QLineEdit>(&dialog, ControlId::OutputPath)->setText(page);
      testing::ClickControl(testing::FindControl<QWidget>(&dialog, ControlId::OpenOutput));
      QTRY_COMPARE(desktop.Received(), page.toUtf8());
    }
    desktop.Release();
    QTest::qWait(300);
    QVERIFY(boxes.shown.isEmpty());
  }
};

QTEST_MAIN(OpenOutputTest)
#include "open_output_test.moc"
