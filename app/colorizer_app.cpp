#include "app/colorizer_app.h"

#include "app/colorizer_dialog.h"

namespace tintra {

CColorizerApp::CColorizerApp(int& argc, char** argv) : QApplication(argc, argv) {
  // The window matches its desktop entry, so the desktop shows the entry's name and icon.
  setDesktopFileName(QStringLiteral("tintra"));
}

int CColorizerApp::InitInstance() {
  CColorizerDlg dialog;
  dialog.exec();
  return 0;
}

}  // namespace tintra
