// The dialog's file mode as a user drives it, for the reader tests: types the source and output
// paths, ticks the line numbers when asked, clicks Convert and reports how it went.
//
//   dialog_file_page SOURCE OUTPUT [--line-numbers]
//
// Runs offscreen with the syntax files beside the program and Tintra.ini from the current
// folder, exactly as the dialog program would; exits 0 when the dialog reported the page written.
#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <cstdio>

#include "app/main_dialog/colorizer_dialog.h"
#include "controls/hover_button.h"
#include "main_dialog_support.h"

using tintra::CColorizerDlg;
using tintra::main_dialog::ControlId;
using namespace tintra::testing;

namespace {

void TypeInto(CColorizerDlg& dialog, ControlId id, const QString& text) {
  auto* edit = FindControl<QLineEdit>(&dialog, id);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

int Fail(const QString& why) {
  std::fprintf(stderr, "dialog_file_page: %s\n", why.toUtf8().constData());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList arguments = app.arguments().mid(1);
  if (arguments.size() < 2 || arguments.size() > 3 ||
      (arguments.size() == 3 && arguments[2] != QStringLiteral("--line-numbers"))) {
    return Fail(QStringLiteral("usage: dialog_file_page SOURCE OUTPUT [--line-numbers]"));
  }

  Desktop desktop;
  CColorizerDlg dialog;
  dialog.show();
  if (!QTest::qWaitForWindowActive(&dialog)) return Fail(QStringLiteral("no active window"));

  TypeInto(dialog, ControlId::SourcePath, arguments[0]);
  TypeInto(dialog, ControlId::OutputPath, arguments[1]);
  if (arguments.size() == 3) {
    ClickControl(FindControl<QWidget>(&dialog, ControlId::LineNumbers));
    if (FindControl<tintra::CHoverButton>(&dialog, ControlId::LineNumbers)->GetCheck() != 1) {
      return Fail(QStringLiteral("the line-number box did not tick"));
    }
  }
  ClickControl(FindControl<QWidget>(&dialog, ControlId::Convert));

  const QString written = QStringLiteral("输出文件 ") + arguments[1] + QStringLiteral(" 成功！");
  if (desktop.boxes.shown.size() != 1 || desktop.boxes.shown.first().text != written) {
    QStringList texts;
    for (const ShownMessage& message : desktop.boxes.shown) texts.append(message.text);
    return Fail(QStringLiteral("the dialog said: ") + texts.join(QStringLiteral(" | ")));
  }
  return 0;
}
