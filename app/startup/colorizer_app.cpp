#include "app/startup/colorizer_app.h"

#include "app/main_dialog/colorizer_dialog.h"
#include "platform/qt/qt_translations.h"

namespace tintra {

CColorizerApp::CColorizerApp(int& argc, char** argv) : QApplication(argc, argv) {
  // The window matches its desktop entry, so the desktop shows the entry's name and icon.
  setDesktopFileName(QStringLiteral("tintra"));
  // Without it Qt's own buttons and menus would be the only English in the program.
  platform::InstallQtChineseTranslation(*this);
}

int CColorizerApp::InitInstance() {
  CColorizerDlg dialog;
  dialog.exec();
  return 0;
}

}  // namespace tintra
