// The dialog's command line: `tintra [--desktop] [FILE]`, plus --help and --version, which
// answer on the terminal before any window system is asked for.
#pragma once

#include <QString>
#include <QStringList>

namespace tintra {

struct StartOptions {
  enum class Action { kRun, kHelp, kVersion, kWrongUsage };
  Action action = Action::kRun;
  // Started by the desktop entry: Tintra.ini lives in the desktop's configuration folder.
  bool desktop = false;
  // The source to start with, as typed (relative to the current folder); empty for none.
  QString file;
  // What was wrong, for kWrongUsage.
  QString problem;
};

// Reads the arguments after the program's name. Qt's own options have been taken out by then,
// except when the help or the version is asked for before the application object exists.
StartOptions ParseStartOptions(const QStringList& arguments);

// The text of `tintra --help`; the manual page tintra.1 lists the same options.
QString StartHelpText();

// "tintra VERSION".
QString StartVersionText();

}  // namespace tintra
