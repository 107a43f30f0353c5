#include "app/startup/start_options.h"

namespace tintra {

namespace {

StartOptions WrongUsage(const QString& problem) {
  StartOptions options;
  options.action = StartOptions::Action::kWrongUsage;
  options.problem = problem;
  return options;
}

// --help and --version answer whatever else the line holds, so that they work beside options
// of Qt's that only the application object would take out.
StartOptions::Action AskedForText(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    if (argument == QStringLiteral("--")) break;
    if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help"))
      return StartOptions::Action::kHelp;
    if (argument == QStringLiteral("--version")) return StartOptions::Action::kVersion;
  }
  return StartOptions::Action::kRun;
}

}  // namespace

StartOptions ParseStartOptions(const QStringList& arguments) {
  StartOptions options;
  options.action = AskedForText(arguments);
  if (options.action != StartOptions::Action::kRun) return options;
  bool only_files = false;
  for (const QString& argument : arguments) {
    const bool option = !only_files && argument.startsWith(u'-') && argument != QStringLiteral("-");
    if (option && argument == QStringLiteral("--desktop")) {
      options.desktop = true;
    } else if (option && argument == QStringLiteral("--")) {
      only_files = true;
    } else if (option) {
      return WrongUsage(QStringLiteral("unknown option '%1'").arg(argument));
    } else if (!options.file.isEmpty()) {
      return WrongUsage(QStringLiteral("only one FILE can be opened"));
    } else {
      options.file = argument;
    }
  }
  return options;
}

QString StartHelpText() {
  return QStringLiteral(
      "Usage: tintra [--desktop] [FILE]\n"
      "Opens the dialog that colours C, C++ and x86 assembly source as HTML or UBB markup.\n"
      "\n"
      "  FILE         start in file mode with FILE as the source and FILE.htm as the output\n"
      "  --desktop    keep Tintra.ini in $XDG_CONFIG_HOME/tintra (default ~/.config/tintra)\n"
      "               instead of the current folder; the desktop entry starts tintra so\n"
      "  -h, --help   show this help and exit\n"
      "  --version    show the version and exit\n"
      "\n"
      "Qt's own options, such as -platform NAME, are understood too.\n"
      "Exit status: 0, or 2 for a wrong command line.\n");
}

QString StartVersionText() {
  return QStringLiteral("tintra " TINTRA_VERSION "\n");
}

}  // namespace tintra
