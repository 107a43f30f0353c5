// The application object: one modal dialog is the whole program.
#pragma once

#include <QApplication>

namespace tintra {

class CColorizerApp : public QApplication {
  Q_OBJECT

 public:
  CColorizerApp(int& argc, char** argv);

  // Runs the main dialog modally and returns the program's exit status once it has ended. The
  // command line carries no options.
  int InitInstance();
};

}  // namespace tintra
