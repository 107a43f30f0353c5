// Opening a hyperlink's target: the desktop shell first, then the program registered for
// .htm documents started directly, and the texts that explain a failure to the user.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace tintra {

// Shell result codes above this value mean success; the others name the failure.
inline constexpr int kLastShellErrorCode = 32;

inline bool IsOpenSuccess(int code) {
  return code > kLastShellErrorCode;
}

// The registered .htm command with its document placeholder cut off, then a blank and the url:
// cut at the first "%1" in quotation marks (at its opening mark), else at the first bare %1;
// a command without a placeholder is kept whole. Whatever followed the placeholder is dropped.
QString FallbackCommandLine(const QString& registered_command, const QString& url);

// Opens `url` through the installed platform::Shell without waiting for it: `done` receives the
// result code (the fallback program's when the shell failed and one is registered), unless
// `context` is destroyed first.
void OpenUrl(const QString& url, QObject* context, std::function<void(int code)> done);

// The reason for a failure code, as shown under "Unable to open hyperlink:".
QString OpenErrorReason(int code);

// The whole message box text for a failure code.
QString OpenErrorMessage(int code);

}  // namespace tintra
