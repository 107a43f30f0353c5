// The desktop's programs for documents and urls, found and started through GIO, which reads
// mimeapps.list and the desktop entries of the XDG data folders as the desktop itself does.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

class QObject;

namespace tintra::platform {

// The MIME type of a local file (its name's bytes), from its name and, where that says nothing,
// its first bytes.
QString ContentTypeOfFile(const std::string& path);

// Starts the desktop's default program for `mime_type` (a document's type, or
// "x-scheme-handler/SCHEME" for a url) on `uri` and returns at once. `done` receives a shell
// code from the event loop, unless `context` is destroyed first: success once the program is
// started, "no association" when the desktop has no program for the type, "incomplete
// association" when the registered program cannot be started.
void LaunchDefaultProgram(const QString& mime_type, const QString& uri, QObject* context,
                          std::function<void(int)> done);

// The Exec line of the desktop's default program for `mime_type` (field codes and all);
// empty when there is none.
std::optional<QString> DefaultProgramCommandLine(const QString& mime_type);

// An Exec line with its document placeholder written "%1": the first of %u %U %f %F becomes %1,
// %% becomes %, and the other field codes (%i %c %k and the deprecated ones) are dropped.
QString WithDocumentPlaceholder(const QString& exec);

}  // namespace tintra::platform
