// A desktop of the test's own for the real shell: a fake xdg-open first on PATH that records
// its argument, waits until the test releases it and then exits with the code the test chose;
// a fake xdg-mime and empty XDG folders, so that no program is registered for .htm documents.
// Everything is put back when it goes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <utility>

namespace tintra::testing {

class FakeDesktop {
 public:
  FakeDesktop() {
    Write("bin/xdg-open",
          "#!/bin/sh\n"
          "printf '%s\\n' \"$@\" > \"$FAKE_DESKTOP/received\"\n"
          "while [ ! -e \"$FAKE_DESKTOP/go\" ]; do sleep 0.02; done\n"
          "exit \"$(cat \"$FAKE_DESKTOP/exit\")\"\n");
    Write("bin/xdg-mime", "#!/bin/sh\nexit 0\n");
    SetExitCode(0);
    for (const char* folder : {"config", "data"}) QDir(dir_.path()).mkpath(folder);
    Set("FAKE_DESKTOP", dir_.path());
    Set("PATH", dir_.filePath("bin") + ":" + qEnvironmentVariable("PATH"));
    Set("HOME", dir_.path());
    Set("XDG_CONFIG_HOME", dir_.filePath("config"));
    Set("XDG_CONFIG_DIRS", dir_.filePath("config"));
    Set("XDG_DATA_HOME", dir_.filePath("data"));
    Set("XDG_DATA_DIRS", dir_.filePath("data"));
  }

  ~FakeDesktop() {
    Release();  // a fake still waiting ends now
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

  void SetExitCode(int code) { Write("exit", QByteArray::number(code)); }
  // Lets a waiting xdg-open exit.
  void Release() { Write("go", ""); }
  // Takes xdg-open away: nothing on PATH but the fake xdg-mime.
  void RemoveXdgOpen() {
    QFile::remove(dir_.filePath("bin/xdg-open"));
    Set("PATH", dir_.filePath("bin"));
  }
  // The argument xdg-open was started with; empty while it has not run.
  QByteArray Received() const {
    QFile file(dir_.filePath("received"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
  }
  QString FilePath(const QString& name) const { return dir_.filePath(name); }

  bool Write(const QString& name, const QByteArray& content) {
    QFile file(dir_.filePath(name));
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(content);
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
  }

 private:
  void Set(const char* name, const QString& value) {
    saved_.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    qputenv(name, value.toUtf8());
  }

  QTemporaryDir dir_;
  QList<std::pair<const char*, QByteArray>> saved_;
};

}  // namespace tintra::testing
