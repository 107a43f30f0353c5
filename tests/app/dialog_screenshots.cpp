// Pictures of the settings and About dialogs for the documentation, drawn offscreen:
//   QT_QPA_PLATFORM=offscreen dialog_screenshots DIR
// writes DIR/settings-dialog.png and DIR/about-dialog.png.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextStream>

#include "app/about_dialog.h"
#include "app/settings_dialog.h"
#include "window_picture.h"

namespace {

bool Save(QWidget& dialog, const QDir& folder, const QString& name) {
  dialog.show();
  const bool saved = tintra::testing::SaveWindowPicture(dialog, folder, name);
  dialog.hide();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    QTextStream(stderr) << "usage: dialog_screenshots DIR\n";
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  tintra::ConversionSettings settings;
  tintra::CSettingsDlg settings_dialog(settings, true);
  tintra::CAboutDlg about_dialog;
  const bool settings_saved = Save(settings_dialog, folder, QStringLiteral("settings-dialog.png"));
  const bool about_saved = Save(about_dialog, folder, QStringLiteral("about-dialog.png"));
  return settings_saved && about_saved ? 0 : 1;
}
