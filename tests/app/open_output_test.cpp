// The open-output button with the real shell in a desktop of the test's own: the dialog keeps
// handling events while the desktop answers, and each answer gives its message.
#include <QLineEdit>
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
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QString>("message");  // empty: none
    QTest::addRow("opened") << true << true << QString();
    QTest::addRow("file gone") << false << true << QStringLiteral("很抱歉，输出文件不存在！");
    QTest::addRow("no program") << true << false
                                << QStringLiteral("很抱歉，没有找到能打开输出文件的程序！");
  }

  void AnswerComesWhileTheDialogRuns() {
    QFETCH(bool, written);
    QFETCH(bool, registered);
    QFETCH(QString, message);
    testing::TemporaryCurrentDir cwd;
    testing::FakeDesktop desktop;
    if (!registered) QVERIFY(desktop.Unregister());
    const QString page = cwd.FilePath("a.cpp.htm");
    if (written) QVERIFY(testing::WriteBytes(page, "<html></html>"));
    testing::RecordingMessageBoxes boxes;
    platform::ScopedService<platform::MessageBoxes> use_boxes(boxes);
    CColorizerDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    testing::FindControl<QLineEdit>(&dialog, ControlId::OutputPath)->setText(page);

    testing::ClickControl(testing::FindControl<QWidget>(&dialog, ControlId::OpenOutput));
    // The click came back before the desktop answered.
    QVERIFY(boxes.shown.isEmpty());

    if (message.isEmpty()) {
      QTRY_COMPARE(desktop.Received(), page.toUtf8());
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
    QVERIFY(desktop.Received().isEmpty());
  }

  // The answer would be a message; the dialog is gone by then.
  void ClosingTheDialogFirstDropsTheAnswer() {
    testing::TemporaryCurrentDir cwd;
    testing::FakeDesktop desktop;
    QVERIFY(desktop.Unregister());
    const QString page = cwd.FilePath("a.cpp.htm");
    QVERIFY(testing::WriteBytes(page, "<html></html>"));
    testing::RecordingMessageBoxes boxes;
    platform::ScopedService<platform::MessageBoxes> use_boxes(boxes);
    {
      CColorizerDlg dialog;
      dialog.show();
      testing::FindControl<QLineEdit>(&dialog, ControlId::OutputPath)->setText(page);
      testing::ClickControl(testing::FindControl<QWidget>(&dialog, ControlId::OpenOutput));
    }
    QTest::qWait(300);
    QVERIFY(boxes.shown.isEmpty());
  }
};

QTEST_MAIN(OpenOutputTest)
#include "open_output_test.moc"
