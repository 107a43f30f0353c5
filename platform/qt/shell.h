// Opening documents and urls with the desktop's programs, and starting programs.
//
// Results follow the classic shell codes so that callers can name every failure: a value above
// 32 is success; otherwise 0 out of resources, 2 file not found, 3 path not found, 5 access
// denied, 8 out of memory, 11 bad executable, 26 sharing violation, 27 incomplete association,
// 31 no associated program, 32 library not found, or another value for an unknown failure.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace tintra::platform {

inline constexpr int kShellSuccess = 42;

class Shell {
 public:
  virtual ~Shell() = default;

  using OpenDone = std::function<void(int code)>;

  // Opens a local path or a url (http:, mailto:, file:, ...) with its registered program,
  // without waiting for it: `done` receives the result code once it is known, unless `context`
  // is destroyed first. The desktop's shell always calls it later, from the event loop, so the
  // caller's window stays responsive while the desktop starts the program.
  virtual void Open(const QString& target, QObject* context, OpenDone done) = 0;

  // The command line of the program registered for .htm documents, with its placeholder for
  // the document written as "%1"; empty when no program is registered.
  virtual std::optional<QString> HtmlDocumentCommand() = 0;

  // Starts a command line (a program and its arguments, split as the desktop splits the Exec
  // line of an entry: blanks separate, quotes group) directly, without a shell in between.
  virtual int Run(const QString& command_line) = 0;

  static Shell& Desktop();
};

}  // namespace tintra::platform
