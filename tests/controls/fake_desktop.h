// A desktop of the test's own for the real shell, which opens documents and urls through GIO: a
// recording browser registered in private XDG folders for .htm documents and http(s) urls; it
// writes what it was given and ends. GLib reads the XDG variables once per process, so every
// FakeDesktop of a test program shares one set of folders, made by the first; the registration
// is written afresh by each, and Unregister() takes it away for a case without any program.
// The variables are put back when it goes.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <utility>

#include "platform/qt/shell.h"

namespace tintra::testing {

class FakeDesktop {
 public:
  FakeDesktop() {
    Set("HOME", Root());
    Set("XDG_CONFIG_HOME", Root() + "/config");
    Set("XDG_CONFIG_DIRS", Root() + "/config");
    Set("XDG_DATA_HOME", Root() + "/data");
    Set("XDG_DATA_DIRS", Root() + "/share");
    Set("XDG_CURRENT_DESKTOP", "X-Generic");
    QFile::remove(Path("bin/browser.received"));
    // GLib finds the system's MIME database through XDG_DATA_DIRS, so it gets a copy.
    const QDir mime(QStringLiteral("/usr/share/mime"));
    QDir().mkpath(Path("share/mime"));
    for (const QString& name : mime.entryList(QDir::Files))
      QFile::copy(mime.filePath(name), Path("share/mime/" + name));
    Write("bin/browser",
          "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.received\"\n", true);
    Write("data/applications/browser.desktop",
          "[Desktop Entry]\nType=Application\nName=Browser\nExec=" + Path("bin/browser").toUtf8() +
              " %u\nMimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n");
    Write("config/mimeapps.list",
          "[Default Applications]\ntext/html=browser.desktop\n"
          "x-scheme-handler/http=browser.desktop\nx-scheme-handler/https=browser.desktop\n");
    // GLib notices changed folders from the event loop.
    WaitUntil([] { return platform::Shell::Desktop().HtmlDocumentCommand().has_value(); });
  }

  ~FakeDesktop() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second.isNull()) {
        qunsetenv(it->first);
      } else {
        qputenv(it->first, it->second);
      }
    }
  }

  FakeDesktop(const FakeDesktop&) = delete;
  FakeDesktop& operator=(const FakeDesktop&) = delete;

  // No program for anything any more; returns once GLib sees it so.
  bool Unregister() {
    QFile::remove(Path("data/applications/browser.desktop"));
    QFile::remove(Path("config/mimeapps.list"));
    return WaitUntil([] { return !platform::Shell::Desktop().HtmlDocumentCommand().has_value(); });
  }

  // The arguments the browser was started with, one a line without the last line end; empty
  // while it has not run.
  QByteArray Received() const {
    QFile file(Path("bin/browser.received"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
  }

 private:
  static QString Root() {
    static QTemporaryDir root;
    return root.path();
  }
  static QString Path(const QString& relative) { return Root() + "/" + relative; }

  static bool WaitUntil(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(20000);
    while (!condition()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents();
      QThread::msleep(20);
    }
    return true;
  }

  static bool Write(const QString& name, const QByteArray& content, bool executable = false) {
    QFile file(Path(name));
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(content);
    file.close();
    if (!executable) return true;
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
  }

  void Set(const char* name, const QString& value) {
    saved_.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    qputenv(name, value.toUtf8());
  }

  QList<std::pair<const char*, QByteArray>> saved_;
};

}  // namespace tintra::testing
