// Pictures of the preview window for the documentation, drawn offscreen:
//   QT_QPA_PLATFORM=offscreen preview_screenshots SOURCE DIR
// converts SOURCE in file mode, once as HTML with line numbers and once as UBB, and writes what
// the preview shows to DIR/preview-html.png and DIR/preview-ubb.png.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QTextStream>
#include <QtTest>

#include "app/main_dialog/colorizer_dialog.h"
#include "app/preview/preview_window.h"
#include "main_dialog_support.h"
#include "window_picture.h"

using namespace tintra::testing;
using tintra::main_dialog::ControlId;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    QTextStream(stderr) << "usage: preview_screenshots SOURCE DIR\n";
    return 2;
  }
  const QString source = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const QDir folder(QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath());
  TemporaryCurrentDir cwd;  // the default settings
  Desktop desktop;
  tintra::CColorizerDlg dialog;
  dialog.SetSyntaxFolder(QStringLiteral(TINTRA_SHIPPED_STX));
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return 1;
  FindControl<QLineEdit>(&dialog, ControlId::SourcePath)->setText(source);
  FindControl<QLineEdit>(&dialog, ControlId::OutputPath)->setText(cwd.FilePath("out.htm"));
  ClickControl(FindControl<QWidget>(&dialog, ControlId::LineNumbers));
  ClickControl(FindControl<QWidget>(&dialog, ControlId::Convert));
  QTest::keyClick(&dialog, Qt::Key_F5);
  auto* preview = dialog.findChild<tintra::CPreviewWnd*>();
  if (desktop.boxes.shown.size() != 1 || !QTest::qWaitForWindowExposed(preview)) return 1;
  const bool html_saved = SaveWindowPicture(*preview, folder, QStringLiteral("preview-html.png"));
  ClickControl(FindControl<QWidget>(&dialog, ControlId::LineNumbers));
  ClickControl(FindControl<QWidget>(&dialog, ControlId::DialectUbb));
  ClickControl(FindControl<QWidget>(&dialog, ControlId::Convert));
  const bool ubb_saved = SaveWindowPicture(*preview, folder, QStringLiteral("preview-ubb.png"));
  return html_saved && ubb_saved ? 0 : 1;
}
