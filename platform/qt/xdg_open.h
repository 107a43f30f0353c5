// Opening a document or url through xdg-open, with its exit status turned into a shell code.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace tintra::platform {

// The local file a target names: a plain path (absolute or relative to the current folder) or
// a file: url. Empty for other urls (http:, mailto:, ...).
std::optional<QString> LocalPathOf(const QString& target);

// xdg-open's exit code as a shell code: 0 opened (success), 1 bad arguments, 2 no such file,
// 3 no program found, 4 the program failed, 5 no permission to read the file.
int ShellCodeForXdgOpenExit(int exit_code);

// Calls `done(code)` from the event loop, unless `context` is destroyed before.
void AnswerLater(QObject* context, std::function<void(int)> done, int code);

// Starts xdg-open on `argument` (no shell in between) and returns at once; `done` receives its
// answer as a shell code from the event loop, unless `context` is destroyed first. xdg-open may
// stay in the foreground as long as the program it started (a browser, with no desktop
// session), so after `timeout_ms` the program counts as started and xdg-open is left running.
void StartXdgOpen(const QString& argument, int timeout_ms, QObject* context,
                  std::function<void(int)> done);

}  // namespace tintra::platform
