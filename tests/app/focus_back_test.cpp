// The main dialog takes the focus back once a child dialog it opened has closed, also where no
// window manager would hand it back (the close below leaves no window active, as X does then).
#include <QApplication>
#include <QTimer>
#include <QtTest>

#include "app/main_dialog/colorizer_dialog.h"
#include "tests/app/main_dialog_support.h"

using tintra::CColorizerDlg;
using tintra::main_dialog::ControlId;
namespace testing = tintra::testing;

class FocusBackTest : public QObject {
  Q_OBJECT

 private slots:
  void ChildDialogsGiveTheFocusBack_data() {
    QTest::addColumn<int>("button");
    QTest::addRow("about") << int(ControlId::About);
    QTest::addRow("settings") << int(ControlId::Settings);
  }

  void ChildDialogsGiveTheFocusBack() {
    QFETCH(int, button);
    testing::TemporaryCurrentDir cwd;
    testing::Desktop desktop;
    CColorizerDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QWidget* child = nullptr;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || modal == &dialog) return;
      poll.stop();
      child = modal;
      modal->close();
      QApplication::setActiveWindow(nullptr);
    });
    poll.start();
    testing::ClickControl(testing::FindControl<QWidget>(&dialog, ControlId(button)));
    QVERIFY(child != nullptr);
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
  }
};

QTEST_MAIN(FocusBackTest)
#include "focus_back_test.moc"
