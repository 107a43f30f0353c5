#include <QStringList>
#include <cstdio>

#include "app/startup/colorizer_app.h"
#include "app/startup/start_options.h"
#include "platform/qt/path_bytes.h"
#include "platform/qt/platform_plugin.h"

namespace {

QStringList ArgumentsAfterName(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(tintra::platform::PathFromBytes(argv[i]));
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  // The help and the version need no window system, so they are answered before Qt asks for one.
  const tintra::StartOptions early = tintra::ParseStartOptions(ArgumentsAfterName(argc, argv));
  if (early.action == tintra::StartOptions::Action::kHelp ||
      early.action == tintra::StartOptions::Action::kVersion) {
    const QString text = early.action == tintra::StartOptions::Action::kHelp
                             ? tintra::StartHelpText()
                             : tintra::StartVersionText();
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!tintra::platform::PrepareWindowSystem()) return 1;
  tintra::CColorizerApp app(argc, argv);
  // Qt has taken its own options out of argv by now; QCoreApplication::arguments() would read
  // a file name that is not UTF-8 as replacement characters, which open no file.
  return app.InitInstance(ArgumentsAfterName(argc, argv));
}
