#include "controls/open_link.h"

#include <optional>

#include "platform/qt/service.h"
#include "platform/qt/shell.h"

namespace tintra {
namespace {

struct ErrorReason {
  int code;
  const char* text;
};

constexpr ErrorReason kReasons[] = {
    {0, "The operating system is out\nof memory or resources."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {5, "The operating system denied\naccess to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, "A sharing violation occurred. "},
    {27, "The filename association is\nincomplete or invalid."},
    {28, "The DDE transaction could not\nbe completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30,
     "The DDE transaction could not\nbe completed because other DDE transactions\nwere being "
     "processed."},
    {31, "There is no application associated\nwith the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
};

// The shell could not do it: try the web browser, the program that opens .htm documents. The
// shell's own result stands when none is registered.
int OpenWithHtmlProgram(const QString& url, int shell_result) {
  platform::Shell& shell = platform::Service<platform::Shell>::Get();
  const std::optional<QString> command = shell.HtmlDocumentCommand();
  if (!command.has_value() || command->isEmpty()) return shell_result;
  return shell.Run(FallbackCommandLine(*command, url));
}

}  // namespace

QString FallbackCommandLine(const QString& registered_command, const QString& url) {
  qsizetype cut = registered_command.indexOf(QStringLiteral("\"%1\""));
  if (cut < 0) cut = registered_command.indexOf(QStringLiteral("%1"));
  const QString program = cut < 0 ? registered_command : registered_command.left(cut);
  return program + QLatin1Char(' ') + url;
}

void OpenUrl(const QString& url, QObject* context, std::function<void(int code)> done) {
  platform::Service<platform::Shell>::Get().Open(
      url, context, [url, done = std::move(done)](int opened) {
        done(IsOpenSuccess(opened) ? opened : OpenWithHtmlProgram(url, opened));
      });
}

QString OpenErrorReason(int code) {
  for (const ErrorReason& reason : kReasons) {
    if (reason.code == code) return QString::fromLatin1(reason.text);
  }
  return QStringLiteral("Unknown Error (%1) occurred.").arg(code);
}

QString OpenErrorMessage(int code) {
  return QStringLiteral("Unable to open hyperlink:\n\n") + OpenErrorReason(code);
}

}  // namespace tintra
