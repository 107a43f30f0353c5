// The shell tests' own program: the test desktop is in place before anything asks GIO.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "tests/platform_qt/shell_test_desktop.h"
#include "tests/platform_qt/test_support.h"

namespace tintra::platform::testing {

namespace {

QString g_root;

constexpr const char* kRecorder =
    "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.log\"\n";

void Entry(const QString& path, const QByteArray& exec, const QByteArray& types) {
  WriteFile(g_root + "/" + path, "[Desktop Entry]\nType=Application\nName=Test\nExec=" + exec +
                                     "\nMimeType=" + types + "\n");
}

void CopySystemMimeDatabase() {
  const QDir system(QStringLiteral("/usr/share/mime"));
  QDir().mkpath(g_root + "/share/mime");
  for (const QString& name : system.entryList(QDir::Files))
    QFile::copy(system.filePath(name), g_root + "/share/mime/" + name);
}

}  // namespace

QString ProgramPath(const char* name) {
  return g_root + "/bin/" + QString::fromUtf8(name);
}

QString ProgramLog(const char* name) {
  return ProgramPath(name) + ".log";
}

void MakeTestDesktop(const QString& root) {
  g_root = root;
  for (const char* program : {kBrowser, kMailer, kTextViewer})
    WriteFile(ProgramPath(program), kRecorder, kExecutable);
  const QByteArray browser = "\"" + ProgramPath(kBrowser).toUtf8() + "\" --new-window %u";
  Entry("data/applications/web.desktop", browser,
        "text/html;x-scheme-handler/http;x-scheme-handler/https;");
  // The system's entry of the same name, hidden by the user's.
  Entry("share/applications/web.desktop", "/bin/true %u", "text/html;");
  Entry("data/applications/mailer.desktop", ProgramPath(kMailer).toUtf8() + " %u",
        "x-scheme-handler/mailto;");
  Entry("data/applications/text.desktop", "\"" + ProgramPath(kTextViewer).toUtf8() + "\" %f",
        "text/plain;");
  WriteFile(root + "/config/mimeapps.list",
            "[Default Applications]\ntext/html=web.desktop\nx-scheme-handler/http=web.desktop\n"
            "x-scheme-handler/https=web.desktop\nx-scheme-handler/mailto=mailer.desktop\n"
            "text/plain=text.desktop\n");
  CopySystemMimeDatabase();
  qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
  qputenv("XDG_DATA_DIRS", (root + "/share").toUtf8());
  qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
  qputenv("XDG_CONFIG_DIRS", (root + "/etc/xdg").toUtf8());
  qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
}

}  // namespace tintra::platform::testing

int main(int argc, char** argv) {
  QTemporaryDir root;
  if (!root.isValid()) return 1;
  tintra::platform::testing::MakeTestDesktop(root.path());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
