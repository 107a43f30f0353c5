// Pictures of the main dialog, the preview and the About dialog under a dark theme (Fusion with
// qt6ct's "darker" colours), drawn offscreen:
//   QT_QPA_PLATFORM=offscreen dark_theme_screenshots SOURCE DIR
// converts SOURCE in file mode as HTML and writes DIR/dark-main-dialog.png,
// DIR/dark-preview.png, DIR/dark-about-dialog.png and DIR/dark-type-list.png (the open type
// list of direct mode, an entry far down picked, as the window system lays the list out).
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QTextStream>
#include <QtTest>

#include "app/about_dialog.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "app/preview/preview_window.h"
#include "dark_palette.h"
#include "main_dialog_support.h"
#include "window_picture.h"

using namespace tintra::testing;
using tintra::main_dialog::ControlId;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    QTextStream(stderr) << "usage: dark_theme_screenshots SOURCE DIR\n";
    return 2;
  }
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setPalette(DarkPalette());
  const QFileInfo source(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
  const QDir folder(QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath());
  TemporaryCurrentDir cwd;  // the default settings
  // The source is typed by its name in the current folder, as the picture shows it.
  if (!QFile::copy(source.absoluteFilePath(), cwd.FilePath(source.fileName()))) return 1;
  Desktop desktop;
  tintra::CColorizerDlg dialog;
  dialog.SetSyntaxFolder(QStringLiteral(TINTRA_SHIPPED_STX));
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return 1;
  QTest::keyClicks(FindControl<QLineEdit>(&dialog, ControlId::SourcePath), source.fileName());
  // Enter in the path converts; the output is named after the source.
  QTest::keyClick(FindControl<QLineEdit>(&dialog, ControlId::SourcePath), Qt::Key_Return);
  QTest::keyClick(&dialog, Qt::Key_F5);
  auto* preview = dialog.findChild<tintra::CPreviewWnd*>();
  if (desktop.boxes.shown.size() != 1 || !QTest::qWaitForWindowExposed(preview)) return 1;
  // The keyboard on the Convert button, as after Tab: its focus frame shows.
  QWidget* convert = FindControl<QWidget>(&dialog, ControlId::Convert);
  convert->setFocus(Qt::TabFocusReason);
  dialog.setAttribute(Qt::WA_KeyboardFocusChange);
  const bool main_saved = SaveWindowPicture(dialog, folder, QStringLiteral("dark-main-dialog.png"));
  const bool preview_saved =
      SaveWindowPicture(*preview, folder, QStringLiteral("dark-preview.png"));
  tintra::CAboutDlg about;
  about.show();
  if (!QTest::qWaitForWindowExposed(&about)) return 1;
  QTest::keyClick(about.focusWidget(), Qt::Key_Tab);  // the keyboard on the first link
  const bool about_saved =
      SaveWindowPicture(about, folder, QStringLiteral("dark-about-dialog.png"));
  about.close();
  FindControl<QWidget>(&dialog, ControlId::ModeDirect)->setFocus();
  QTest::keyClick(FindControl<QWidget>(&dialog, ControlId::ModeDirect), Qt::Key_Space);
  auto* list = FindControl<QComboBox>(&dialog, ControlId::SourceType);
  list->setCurrentIndex(list->findText(QStringLiteral("Python")));
  list->showPopup();
  QWidget* popup = list->view()->window();
  if (!QTest::qWaitForWindowExposed(popup)) return 1;
  const bool list_saved = SaveWindowPicture(*popup, folder, QStringLiteral("dark-type-list.png"));
  return main_saved && preview_saved && about_saved && list_saved ? 0 : 1;
}
