// Opening documents and starting programs. A fake xdg-open placed first on PATH records what it
// was asked and answers with the exit code the test chooses.
#include "platform/qt/shell.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "platform/qt/shell_codes.h"
#include "platform/qt/xdg_open.h"
#include "tests/platform_qt/test_support.h"

namespace tintra::platform {
namespace {

using testing::ReadFile;
using testing::ScopedEnv;
using testing::WaitFor;
using testing::WriteFile;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    WriteFile(Bin("xdg-open"),
              "#!/bin/sh\n"
              "printf '%s\\n' \"$@\" > \"$FAKE_XDG_OPEN_LOG\"\n"
              "exit \"${FAKE_XDG_OPEN_EXIT:-0}\"\n",
              testing::kExecutable);
    WriteFile(dir_.filePath("out.cpp.htm"), "<html></html>");
  }

  // The desktop shell's answer for `target`, waited for in the event loop; -1 when none came.
  static int Open(const QString& target) {
    QObject context;
    std::optional<int> answer;
    Shell::Desktop().Open(target, &context, [&](int code) { answer = code; });
    // The answer always comes from the event loop, never from inside the call.
    EXPECT_FALSE(answer.has_value()) << "answered before Open returned";
    WaitFor([&] { return answer.has_value(); });
    return answer.value_or(-1);
  }

  QString Bin(const QString& name) const { return dir_.filePath("bin/" + name); }
  QString Log() const { return dir_.filePath("xdg-open.log"); }
  // What the fake received, one argument a line; empty when it never ran.
  QByteArray Received() const { return ReadFile(Log()); }

  QTemporaryDir dir_;
  ScopedEnv path_{"PATH", (dir_.filePath("bin") + ":" + qgetenv("PATH")).toUtf8()};
  ScopedEnv log_{"FAKE_XDG_OPEN_LOG", dir_.filePath("xdg-open.log").toUtf8()};
};

TEST_F(ShellTest, AMissingLocalFileIsNotFoundWithoutRunningAnything) {
  const QString missing = dir_.filePath("missing.htm");
  EXPECT_EQ(Open(missing), 2);
  EXPECT_EQ(Open(QUrl::fromLocalFile(missing).toString()), 2);
  EXPECT_EQ(Open("   "), 2);
  EXPECT_EQ(Open("no-such-folder/a.cpp.htm"), 2);
  EXPECT_TRUE(Received().isEmpty());
}

TEST_F(ShellTest, OpensAnExistingFileByItsAbsolutePath) {
  const QString file = dir_.filePath("out.cpp.htm");
  EXPECT_EQ(Open(file), kShellSuccess);
  EXPECT_EQ(Received(), (file + "\n").toUtf8());
  EXPECT_EQ(Open(QUrl::fromLocalFile(file).toString()), kShellSuccess);
  EXPECT_EQ(Received(), (file + "\n").toUtf8());
  // A path relative to the current folder, trimmed as typed into an edit.
  const QString old_dir = QDir::currentPath();
  QDir::setCurrent(dir_.path());
  EXPECT_EQ(Open("  out.cpp.htm "), kShellSuccess);
  QDir::setCurrent(old_dir);
  EXPECT_EQ(Received(), (file + "\n").toUtf8());
}

TEST_F(ShellTest, HandsUrlsToXdgOpenAsTheyAre) {
  EXPECT_EQ(Open("mailto:orvel@example.com?subject=Tintra"), kShellSuccess);
  EXPECT_EQ(Received(), "mailto:orvel@example.com?subject=Tintra\n");
  EXPECT_EQ(Open("http://www.example.com/a b"), kShellSuccess);
  EXPECT_EQ(Received(), "http://www.example.com/a b\n");
}

TEST_F(ShellTest, MapsTheExitCodesOfXdgOpen) {
  const struct {
    const char* exit;
    int code;
  } cases[] = {{"0", kShellSuccess}, {"1", 1}, {"2", 2}, {"3", 31}, {"4", 27}, {"5", 5}, {"9", 1}};
  for (const auto& c : cases) {
    ScopedEnv exit("FAKE_XDG_OPEN_EXIT", c.exit);
    EXPECT_EQ(Open("http://www.example.com/"), c.code) << "exit " << c.exit;
  }
}

TEST_F(ShellTest, AMissingXdgOpenMeansNoAssociatedProgram) {
  ScopedEnv path("PATH", dir_.filePath("empty").toUtf8());
  EXPECT_EQ(Open(dir_.filePath("out.cpp.htm")), 31);
}

TEST_F(ShellTest, AnXdgOpenThatStaysInTheForegroundCountsAsStarted) {
  WriteFile(Bin("xdg-open"), "#!/bin/sh\nexec sleep 3 >/dev/null 2>&1\n", testing::kExecutable);
  // Its output goes elsewhere, so that the test runner does not wait for it to close.
  QObject context;
  std::optional<int> answer;
  StartXdgOpen("http://www.example.com/", 50, &context, [&](int code) { answer = code; });
  ASSERT_TRUE(WaitFor([&] { return answer.has_value(); }));
  EXPECT_EQ(answer, kShellSuccess);
}

// xdg-open waits for the test's word before it answers, so the answer can only arrive if the
// event loop ran on while xdg-open was busy.
TEST_F(ShellTest, AnswersOnceXdgOpenEndsWhileTheEventLoopRunsOn) {
  WriteFile(Bin("xdg-open"),
            "#!/bin/sh\n"
            "while [ ! -e \"$FAKE_XDG_OPEN_GO\" ]; do sleep 0.02; done\n"
            "exit 2\n",
            testing::kExecutable);
  const QString go = dir_.filePath("go");
  ScopedEnv go_env("FAKE_XDG_OPEN_GO", go.toUtf8());
  QObject context;
  QList<int> answers;
  Shell::Desktop().Open("http://www.example.com/", &context,
                        [&](int code) { answers.append(code); });
  QTimer::singleShot(0, [&] { WriteFile(go, ""); });
  ASSERT_TRUE(WaitFor([&] { return !answers.isEmpty(); }));
  EXPECT_EQ(answers, QList<int>({kShellFileNotFound}));
  // Only one answer, also after every event still pending has run.
  QCoreApplication::processEvents();
  EXPECT_EQ(answers.size(), 1);
}

TEST_F(ShellTest, NoAnswerReachesAContextThatIsGone) {
  WriteFile(Bin("xdg-open"), "#!/bin/sh\nexit 3\n", testing::kExecutable);
  bool answered = false;
  {
    QObject context;
    Shell::Desktop().Open("http://www.example.com/", &context, [&](int) { answered = true; });
    Shell::Desktop().Open(dir_.filePath("missing.htm"), &context, [&](int) { answered = true; });
  }
  // Long enough for xdg-open to have ended and its end to have been handled.
  QObject probe;
  std::optional<int> later;
  Shell::Desktop().Open("http://www.example.com/", &probe, [&](int code) { later = code; });
  ASSERT_TRUE(WaitFor([&] { return later.has_value(); }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(answered);
}

TEST_F(ShellTest, AnUnreadableFileIsAccessDenied) {
  const QString file = dir_.filePath("secret.htm");
  WriteFile(file, "x", QFileDevice::WriteOwner);
  if (QFileInfo(file).isReadable()) GTEST_SKIP() << "running as a user who reads every file";
  EXPECT_EQ(Open(file), 5);
  EXPECT_TRUE(Received().isEmpty());
}

TEST(LocalPathOfTest, TellsLocalFilesFromUrls) {
  EXPECT_EQ(LocalPathOf("/tmp/a.htm"), "/tmp/a.htm");
  EXPECT_EQ(LocalPathOf("a.cpp.htm"), "a.cpp.htm");
  EXPECT_EQ(LocalPathOf("file:///tmp/a%20b.htm"), "/tmp/a b.htm");
  EXPECT_EQ(LocalPathOf("FILE:///tmp/x.htm"), "/tmp/x.htm");
  EXPECT_EQ(LocalPathOf("D:\\src\\a.cpp.htm"), "D:\\src\\a.cpp.htm");
  EXPECT_EQ(LocalPathOf("http://www.example.com/"), std::nullopt);
  EXPECT_EQ(LocalPathOf("mailto:someone@example.com"), std::nullopt);
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QTemporaryDir dir_;
};

TEST_F(RunTest, StartsARealProgram) {
  EXPECT_EQ(Shell::Desktop().Run("/bin/true"), kShellSuccess);
  EXPECT_EQ(Shell::Desktop().Run("true --ignored"), kShellSuccess);
}

TEST_F(RunTest, PassesQuotedArgumentsWithoutAShell) {
  const QString program = dir_.filePath("with space/record");
  WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.log\"\n",
            testing::kExecutable);
  const int code = Shell::Desktop().Run(
      "\"" + program + "\"  http://www.example.com/?a=1&b=2 \"two words\" '$HOME' ;x");
  EXPECT_EQ(code, kShellSuccess);
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(program + ".log"); }));
  EXPECT_EQ(ReadFile(program + ".log"),
            "http://www.example.com/?a=1&b=2\ntwo words\n'$HOME'\n;x\n");
}

TEST_F(RunTest, NamesWhyAProgramCannotStart) {
  EXPECT_EQ(Shell::Desktop().Run(""), 2);
  EXPECT_EQ(Shell::Desktop().Run("   "), 2);
  EXPECT_EQ(Shell::Desktop().Run("\"\" x"), 2);
  EXPECT_EQ(Shell::Desktop().Run("tintra-no-such-program-here http://x/"), 2);
  EXPECT_EQ(Shell::Desktop().Run(dir_.filePath("missing") + " x"), 2);
  EXPECT_EQ(Shell::Desktop().Run(dir_.path()), 5);
  const QString plain = dir_.filePath("plain.txt");
  WriteFile(plain, "not a program", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(Shell::Desktop().Run(plain), 5);
  const QString broken = dir_.filePath("broken");
  WriteFile(broken,
            QByteArray("\x7f"
                       "ELF\x01\x01 not really",
                       18),
            testing::kExecutable);
  EXPECT_EQ(Shell::Desktop().Run(broken), 11);
}

}  // namespace
}  // namespace tintra::platform
