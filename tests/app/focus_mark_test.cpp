// Tab through each dialog as a keyboard user does: every control the keyboard reaches must show
// that it has it, so each looks different with the focus than after the focus has moved on.
#include <QtTest>

#include "app/about_dialog.h"
#include "app/settings_dialog.h"
#include "controls/link_label.h"
#include "engine/conversion_settings.h"
#include "main_dialog_support.h"

using tintra::main_dialog::ControlId;
using namespace tintra::testing;

namespace {

QString NameOf(const QWidget* control) {
  QString name = QString::fromLatin1(control->metaObject()->className());
  if (!control->objectName().isEmpty()) name += ' ' + control->objectName();
  return name;
}

struct TabRound {
  QList<QWidget*> stops;  // in the order Tab reached them
  QStringList unmarked;   // those that look the same with the focus and without
};

// Tabs once around `window` from the control with the focus.
TabRound TabAround(QWidget* window) {
  QTest::mouseMove(window, QPoint(1, 1));  // no control lit by the pointer
  // Focus frames show once the keyboard is in use, as the platform's styles draw them: Tab and
  // back again first.
  QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
  QTest::keyClick(window->focusWidget(), Qt::Key_Backtab);
  TabRound round;
  QWidget* current = window->focusWidget();
  while (current != nullptr && !round.stops.contains(current) && round.stops.size() < 40) {
    const QImage focused = current->grab().toImage();
    QTest::keyClick(current, Qt::Key_Tab);
    const QImage left = current->grab().toImage();
    if (focused == left) round.unmarked.append(NameOf(current));
    round.stops.append(current);
    current = window->focusWidget();
  }
  return round;
}

}  // namespace

class FocusMarkTest : public QObject {
  Q_OBJECT

 private slots:
  void MainDialogShowsEveryTabStop_data() {
    QTest::addColumn<bool>("direct");
    QTest::newRow("file mode") << false;
    QTest::newRow("direct mode") << true;
  }
  void MainDialogShowsEveryTabStop() {
    QFETCH(bool, direct);
    RunningDialog run;
    if (direct) run.Click(ControlId::ModeDirect);
    const TabRound round = TabAround(run.dialog.get());
    QVERIFY2(round.unmarked.isEmpty(), qPrintable(round.unmarked.join("; ")));
    // The icon buttons are among the stops the keyboard reaches.
    QCOMPARE(round.stops.contains(run.Find(ControlId::Convert)), true);
    QCOMPARE(round.stops.contains(run.Find(ControlId::LineNumbers)), true);
  }

  void AboutShowsEveryTabStopLinksIncluded() {
    tintra::CAboutDlg about;
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    const TabRound round = TabAround(&about);
    QVERIFY2(round.unmarked.isEmpty(), qPrintable(round.unmarked.join("; ")));
    QCOMPARE(round.stops.size(), 3);
    QVERIFY(qobject_cast<tintra::CLinkLabel*>(round.stops[1]) != nullptr);
    QVERIFY(qobject_cast<tintra::CLinkLabel*>(round.stops[2]) != nullptr);
  }

  void SettingsShowsEveryTabStop() {
    tintra::ConversionSettings settings;
    tintra::CSettingsDlg dialog(settings, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const TabRound round = TabAround(&dialog);
    QVERIFY2(round.unmarked.isEmpty(), qPrintable(round.unmarked.join("; ")));
  }
};

QTEST_MAIN(FocusMarkTest)
#include "focus_mark_test.moc"
