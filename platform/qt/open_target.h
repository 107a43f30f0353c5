// What the shell is asked to open, and how its answers reach the caller.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace tintra::platform {

// The local file a target names: a plain path (absolute or relative to the current folder) or
// a file: url. Empty for other urls (http:, mailto:, ...).
std::optional<QString> LocalPathOf(const QString& target);

// Calls `done(code)` from the event loop, unless `context` is destroyed before.
void AnswerLater(QObject* context, std::function<void(int)> done, int code);

}  // namespace tintra::platform
