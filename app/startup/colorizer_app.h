// The application object: one modal dialog is the whole program.
#pragma once

#include <QApplication>
#include <string>

namespace tintra {

class CColorizerDlg;
struct StartOptions;

class CColorizerApp : public QApplication {
  Q_OBJECT

 public:
  CColorizerApp(int& argc, char** argv);

  // Runs the main dialog modally and returns the program's exit status once it has ended: 0, or
  // 2 when the command line (see start_options.h) is wrong. `arguments` are those after the
  // program's name that Qt has left (see platform::PathFromBytes: a file's name keeps its bytes).
  int InitInstance(const QStringList& arguments);
};

// Prepares `dialog` for `options`: the source file chosen as a drop chooses it.
void ApplyStartOptions(CColorizerDlg& dialog, const StartOptions& options);

// The folder of Tintra.ini for `options`: the desktop's configuration folder (created) for a
// start from the desktop entry, else the current folder.
std::string SettingsFolderFor(const StartOptions& options);

}  // namespace tintra
