#include "app/startup/colorizer_app.h"

#include <cstdio>
#include <string>

#include "app/main_dialog/colorizer_dialog.h"
#include "app/startup/settings_folder.h"
#include "app/startup/start_options.h"
#include "platform/executable_dir.h"
#include "platform/qt/qt_translations.h"

namespace tintra {

CColorizerApp::CColorizerApp(int& argc, char** argv) : QApplication(argc, argv) {
  // The window matches its desktop entry, so the desktop shows the entry's name and icon.
  setDesktopFileName(QStringLiteral("tintra"));
  // Without it Qt's own buttons and menus would be the only English in the program.
  platform::InstallQtChineseTranslation(*this);
}

std::string SettingsFolderFor(const StartOptions& options) {
  if (!options.desktop) return platform::CurrentDirectory();
  return PrepareDesktopSettingsFolder().toStdString();
}

void ApplyStartOptions(CColorizerDlg& dialog, const StartOptions& options) {
  if (!options.file.isEmpty()) dialog.OpenSourceFile(options.file);
}

int CColorizerApp::InitInstance(const QStringList& arguments) {
  const StartOptions options = ParseStartOptions(arguments);
  if (options.action == StartOptions::Action::kWrongUsage) {
    std::fprintf(stderr, "tintra: %s\nTry 'tintra --help'.\n", qPrintable(options.problem));
    return 2;
  }
  CColorizerDlg dialog(SettingsFolderFor(options));
  ApplyStartOptions(dialog, options);
  dialog.exec();
  return 0;
}

}  // namespace tintra
