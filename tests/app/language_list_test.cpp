// The languages of syntax files as the dialog offers them: the type list and the open-file
// dialog's filters, with the odd folders users keep.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QtTest>

#include "app/main_dialog/colorizer_dialog.h"
#include "main_dialog_support.h"

using tintra::main_dialog::ControlId;
using namespace tintra::testing;

class LanguageListTest : public QObject {
  Q_OBJECT

 private slots:
  // A language no file name reaches (chosen in the list only, as MATLAB is) offers no filter:
  // "()" would show every file and read none of them as that language.
  void OnlyLanguagesThatTakeFilesHaveFilters() {
    RunningDialog run;
    const QString folder = run.cwd.FilePath(QStringLiteral("stx"));
    QDir().mkpath(folder);
    WriteBytes(folder + QStringLiteral("/zeta.stx"),
               "[Language]\nLabel=Zeta\nExtensions=zt\nFileNames=Zfile\n");
    WriteBytes(folder + QStringLiteral("/listed.stx"), "[Language]\nLabel=Listed only\n");
    run.dialog->SetSyntaxFolder(folder);
    run.desktop.files.answer.reset();
    run.Click(ControlId::Browse);
    QCOMPARE(run.desktop.files.asked.size(), 1);
    QCOMPARE(run.desktop.files.asked.first(),
             QStringList({"Asm Files (*.asm)", "C/C++ Files (*.cpp *.c)", "Zeta Files (*.zt Zfile)",
                          "All Files (*.*)"}));
    QVERIFY(run.Find<QComboBox>(ControlId::SourceType)->findText("Listed only") >= 0);
  }

  // The list is filled afresh as it opens, by mouse or keyboard: a syntax file added since shows
  // its language, a removed one's is gone, a new label shows, and the choice stays.
  void TheListOpensWithTheLanguagesOfNow_data() {
    QTest::addColumn<bool>("by_mouse");
    QTest::newRow("mouse") << true;
    QTest::newRow("Alt+Down") << false;
  }

  void TheListOpensWithTheLanguagesOfNow() {
    QFETCH(bool, by_mouse);
    RunningDialog run;
    const QString folder = run.cwd.FilePath(QStringLiteral("stx"));
    QDir().mkpath(folder);
    WriteBytes(folder + QStringLiteral("/gone.stx"), "[Language]\nLabel=Gone\nExtensions=gn\n");
    WriteBytes(folder + QStringLiteral("/kept.stx"), "[Language]\nLabel=Kept\nExtensions=kp\n");
    run.dialog->SetSyntaxFolder(folder);
    run.Click(ControlId::ModeDirect);
    auto* types = run.Find<QComboBox>(ControlId::SourceType);
    types->setCurrentIndex(types->findText(QStringLiteral("Kept")));

    QVERIFY(QFile::remove(folder + QStringLiteral("/gone.stx")));
    WriteBytes(folder + QStringLiteral("/kept.stx"), "[Language]\nLabel=Kept 2\nExtensions=kp\n");
    WriteBytes(folder + QStringLiteral("/added.stx"), "[Language]\nLabel=Added\nExtensions=ad\n");
    if (by_mouse) {
      QTest::mouseClick(types, Qt::LeftButton);
    } else {
      types->setFocus();
      QTest::keyClick(types, Qt::Key_Down, Qt::AltModifier);
    }
    QTRY_VERIFY(types->view()->isVisible());
    QStringList labels;
    for (int i = 0; i < types->count(); ++i) labels.append(types->itemText(i));
    QCOMPARE(labels, QStringList({"ASM", "C++", "C", "Added", "Kept 2"}));
    QCOMPARE(types->currentData().toString(), QStringLiteral("kept"));
    QTest::keyClick(types->view(), Qt::Key_Escape);
    QTRY_VERIFY(!types->view()->isVisible());
  }
};

QTEST_MAIN(LanguageListTest)
#include "language_list_test.moc"
