#include "platform/qt/gio_apps.h"

// GLib's headers name a struct member "signals", which Qt defines as a keyword.
#undef signals
#include <gio/gio.h>

#include <QPointer>
#include <QStringList>
#include <memory>
#include <utility>

#include "platform/qt/open_target.h"
#include "platform/qt/shell.h"
#include "platform/qt/shell_codes.h"

namespace tintra::platform {

namespace {

template <typename T>
struct GObjectUnref {
  void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct GFree {
  void operator()(void* memory) const { g_free(memory); }
};
using OwnedText = std::unique_ptr<char, GFree>;

// What waits for a started launch: whom to tell, unless that object has gone in between.
struct PendingLaunch {
  QPointer<QObject> context;
  std::function<void(int)> done;
};

void LaunchFinished(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingLaunch> pending(static_cast<PendingLaunch*>(data));
  GError* error = nullptr;
  const bool started = g_app_info_launch_uris_finish(G_APP_INFO(source), result, &error);
  if (error != nullptr) g_error_free(error);
  // The launch was started from the event loop's turn, so this already is a later turn.
  if (pending->context) pending->done(started ? kShellSuccess : kShellIncompleteAssociation);
}

}  // namespace

QString ContentTypeOfFile(const std::string& path) {
  GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
  GObjectPtr<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                               G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
  if (!info) return {};
  const char* type = g_file_info_get_content_type(info.get());
  if (type == nullptr) return {};
  OwnedText mime(g_content_type_get_mime_type(type));
  return mime ? QString::fromUtf8(mime.get()) : QString();
}

void LaunchDefaultProgram(const QString& mime_type, const QString& uri, QObject* context,
                          std::function<void(int)> done) {
  const QByteArray type = mime_type.toUtf8();
  GObjectPtr<GAppInfo> app(g_app_info_get_default_for_type(type.constData(), FALSE));
  if (!app) {
    AnswerLater(context, std::move(done), kShellNoAssociation);
    return;
  }
  const QByteArray uri_bytes = uri.toUtf8();
  GList* uris = g_list_append(nullptr, const_cast<char*>(uri_bytes.constData()));
  auto* pending = new PendingLaunch{context, std::move(done)};
  g_app_info_launch_uris_async(app.get(), uris, nullptr, nullptr, LaunchFinished, pending);
  g_list_free(uris);
}

std::optional<QString> DefaultProgramCommandLine(const QString& mime_type) {
  const QByteArray type = mime_type.toUtf8();
  GObjectPtr<GAppInfo> app(g_app_info_get_default_for_type(type.constData(), FALSE));
  if (!app) return std::nullopt;
  const char* command = g_app_info_get_commandline(app.get());
  if (command == nullptr || *command == '\0') return std::nullopt;
  return QString::fromUtf8(command);
}

namespace {

// The words of an Exec line as written, quotes and escapes kept: blanks outside double quotes
// separate them.
QStringList ExecWords(const QString& exec) {
  QStringList words;
  QString word;
  bool quoted = false;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (!quoted && c.isSpace()) {
      if (!word.isEmpty()) words.append(std::exchange(word, QString()));
      continue;
    }
    word += c;
    if (c == u'"') {
      quoted = !quoted;
    } else if (quoted && c == u'\\' && i + 1 < exec.size()) {
      word += exec[++i];
    }
  }
  if (!word.isEmpty()) words.append(word);
  return words;
}

}  // namespace

QString WithDocumentPlaceholder(const QString& exec) {
  QStringList kept;
  bool placed = false;
  for (const QString& word : ExecWords(exec)) {
    QString out;
    bool had_code = false;
    for (qsizetype i = 0; i < word.size(); ++i) {
      if (word[i] != u'%' || i + 1 == word.size()) {
        out += word[i];
        continue;
      }
      const QChar code = word[++i];
      if (code == u'%') {
        out += u'%';
        continue;
      }
      had_code = true;
      if (!placed && QStringLiteral("uUfF").contains(code)) {
        out += QStringLiteral("%1");
        placed = true;
      }
    }
    // A word that held field codes alone goes with them.
    if (had_code && (out.isEmpty() || out == QStringLiteral("\"\""))) continue;
    kept.append(out);
  }
  return kept.join(u' ');
}

}  // namespace tintra::platform
