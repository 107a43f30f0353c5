// The open type list where the window system places the dialog itself (Wayland): it drops below
// the box, ends within the dialog, and scrolls to the entry the keyboard picks far down.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QtTest>

#include "app/main_dialog/type_list_popup.h"
#include "main_dialog_support.h"

using tintra::main_dialog::ControlId;
using namespace tintra::testing;

class TypeListPopupTest : public QObject {
  Q_OBJECT

 private slots:
  void OnlyWaylandPlacesWindowsItself_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("places_itself");
    QTest::newRow("wayland") << "wayland" << true;
    QTest::newRow("wayland-egl") << "wayland-egl" << true;
    QTest::newRow("xcb") << "xcb" << false;
    QTest::newRow("offscreen") << "offscreen" << false;
    QTest::newRow("none") << "" << false;
  }

  void OnlyWaylandPlacesWindowsItself() {
    QFETCH(QString, platform);
    QFETCH(bool, places_itself);
    QCOMPARE(tintra::PlacesWindowsItself(platform), places_itself);
  }

  // As many languages as the shipped ones, so that the style's own list would pass the dialog's
  // lower edge by far; End and the first letters of the last entry pick it.
  void TheListEndsWithinTheDialogAndScrollsToThePick_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("picked");
    QTest::newRow("End") << ""
                         << "Zz last";
    QTest::newRow("first letters") << "zz"
                                   << "Zz last";
  }

  void TheListEndsWithinTheDialogAndScrollsToThePick() {
    QFETCH(QString, typed);
    QFETCH(QString, picked);
    RunningDialog run;
    const QString folder = run.cwd.FilePath(QStringLiteral("stx"));
    QDir().mkpath(folder);
    for (int i = 1; i < 50; ++i) {
      const QByteArray n = QByteArray::number(i).rightJustified(2, '0');
      WriteBytes(folder + QStringLiteral("/l%1.stx").arg(QString::fromLatin1(n)),
                 "[Language]\nLabel=Lang " + n + "\n");
    }
    WriteBytes(folder + QStringLiteral("/zz.stx"), "[Language]\nLabel=Zz last\n");
    run.dialog->SetSyntaxFolder(folder);
    auto* types = run.Find<QComboBox>(ControlId::SourceType);
    tintra::KeepListWithinWindow(types);
    run.Click(ControlId::ModeDirect);
    types->setFocus();

    QTest::keyClick(types, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(types->view()->isVisible());
    QAbstractItemView* list = types->view();
    if (typed.isEmpty()) {
      QTest::keyClick(list, Qt::Key_End);
    } else {
      QTest::keyClicks(list, typed);
    }

    QCOMPARE(list->currentIndex().data().toString(), picked);
    const QRect open = list->window()->geometry();
    const QRect dialog = run.dialog->geometry();
    QVERIFY2(open.top() >= types->mapToGlobal(QPoint(0, types->height())).y() - 1,
             "the list drops below the box");
    QVERIFY2(open.bottom() <= dialog.bottom(), "the list ends within the dialog");
    QVERIFY(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(types->currentText(), picked);
  }
};

QTEST_MAIN(TypeListPopupTest)
#include "type_list_popup_test.moc"
