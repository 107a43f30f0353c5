// Puts the markup of one conversion on the real clipboard as a user does, and keeps it there
// for the clipboard check (clipboard_check.mjs) to read:
//   clipboard_owner SOURCE html|ubb
// converts SOURCE in file mode with the default settings and the shipped word lists, presses
// Ctrl+C in the large box, prints "ready" and owns the clipboard until its input ends.
#include <unistd.h>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <QtTest>
#include <cstdio>

#include "app/edit_box/direct_text_edit.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "main_dialog_support.h"

using namespace tintra::testing;
using tintra::main_dialog::ControlId;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    QTextStream(stderr) << "usage: clipboard_owner SOURCE html|ubb\n";
    return 2;
  }
  // Before the current folder changes.
  const QString source = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const bool ubb = QByteArray(argv[2]) == "ubb";
  TemporaryCurrentDir cwd;  // no Tintra.ini: the default settings
  Desktop desktop;
  tintra::CColorizerDlg dialog;
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return 1;
  FindControl<QLineEdit>(&dialog, ControlId::SourcePath)->setText(source);
  FindControl<QLineEdit>(&dialog, ControlId::OutputPath)->setText(cwd.FilePath("out.htm"));
  ClickControl(FindControl<QWidget>(&dialog, ubb ? ControlId::DialectUbb : ControlId::DialectHtml));
  ClickControl(FindControl<QWidget>(&dialog, ControlId::Convert));
  auto* box = FindControl<tintra::CDirectTextEdit>(&dialog, ControlId::DirectText);
  if (desktop.boxes.shown.size() != 1 || box->toPlainText().isEmpty()) {
    QTextStream(stderr) << "the conversion did not run\n";
    return 1;
  }
  QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  std::puts("ready");
  std::fflush(stdout);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char byte;
    if (read(STDIN_FILENO, &byte, 1) <= 0) app.quit();
  });
  // Never left behind by a check that died.
  QTimer::singleShot(120000, &app, &QApplication::quit);
  return app.exec();
}
